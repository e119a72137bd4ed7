#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "data/BubbleData.h"
#include "data/FormationAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

/// A formation drawn exactly as the game draws it (the bubbles of scenes/BubbleLook, the source's
/// glass and its star from scenes/FormationTemplate), standing still: the editor shows what the
/// player gets, minus the play. Show is called with the formation as it now is and changes only
/// what changed, so the liquids of untouched bubbles stay calm while the designer paints beside them.
class FormationLook {
public:
    /// Draws under a new object named `name` at `origin` (world units).
    FormationLook(engine::Engine& engine, const std::string& name, glm::vec2 origin);

    /// Shows `formation`, bubble colour identifier i in `palette[i]` (cycling when the set is short).
    void Show(const FormationAsset& formation, const std::vector<std::shared_ptr<const BubbleData>>& palette);
    void MoveTo(glm::vec2 origin);
    /// Takes everything it drew away (at the end of the frame).
    void Remove();

    size_t bubbleCount() const { return _bubbles.size(); }
    engine::SceneObject* root() const { return _root.Get(); }

private:
    using Key = std::tuple<float, float, int>;  // where a bubble stands and its colour
    engine::Engine* _engine;
    engine::Ref<engine::SceneObject> _root;
    std::map<Key, engine::Ref<engine::SceneObject>> _bubbles;
    engine::Ref<engine::SceneObject> _source;
    std::string _sourceKey;
};
