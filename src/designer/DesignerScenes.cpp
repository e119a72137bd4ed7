/*
 * Registers the editor scene and the level scene and joins them through one shared Playing record.
 * A play request from the editor's screen fills the record and loads "Level", whose builder takes
 * its content from there. The scene builders hold shared pointers, so the record and the session
 * stay alive across scene changes.
 */
#include "designer/DesignerScenes.h"

#include <optional>

#include "data/GameData.h"
#include "designer/DraftPlay.h"
#include "designer/EditorScreen.h"
#include "designer/EditorSession.h"
#include "designer/PlayAtOnce.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenLayout.h"

namespace {

/// The content the Level scene plays: built again at every play, from the drafts as they are then.
struct Playing {
    std::optional<scenes::GameContent> content;
};

void Play(engine::Engine& engine, EditorSession& session, Playing& playing) {
    std::string why;
    std::optional<DraftPlay::Prepared> prepared = DraftPlay::Prepare(session, why);
    // A refused play leaves the editor scene up and the content of the last play untouched; the
    // session only shows the reason.
    if (!prepared) {
        session.Say("Cannot play: " + why, true);
        return;
    }
    playing.content = scenes::GameContent::Build(engine, prepared->assets);
    // Progress and content are both set before the load, so the level starts from the prepared
    // values.
    GameData::SetLevelsFinished(prepared->levelsFinished);
    session.Say("Played " + prepared->what + " (Esc or F5 came back)");
    engine::SceneManager::LoadScene("Level");
}

}  // namespace

void DesignerScenes::Register(engine::Engine& engine, std::shared_ptr<EditorSession> session) {
    auto playing = std::make_shared<Playing>();
    engine.RegisterScene(PlayAtOnce::EDITOR_SCENE, [session, playing](engine::Engine& e) {
        auto& cameraObject = e.CreateObject("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        // The game's own scale: a bubble is as big against the column as in play.
        camera.columnWidth = scenes::PLAY_WIDTH;
        camera.backgroundColor = engine::Color::FromHex(0x101a38);
        // The callback keeps a reference to the engine, which must therefore outlive the editor's
        // screen.
        e.CreateObject("Editor").AddComponent<EditorScreen>(session,
                                                            [&e, session, playing] { Play(e, *session, *playing); });
    });
    engine.RegisterScene("Level", [playing](engine::Engine& e) {
        // The content is empty until a play has succeeded; loading "Level" before that leaves the
        // scene without objects.
        if (!playing->content) return;
        scenes::BuildLevelScene(e, *playing->content);
        e.CreateObject("BackToEditor").AddComponent<PlayAtOnce>();
    });
}
