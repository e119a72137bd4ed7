/*
 * Keeps a set of scene objects in step with a formation by comparing what is wanted with what is
 * already drawn. Show matches bubbles by position and colour, and the source by a text key of its
 * numbers, and rebuilds only what differs. Everything hangs under one root object, so MoveTo and
 * Remove need to touch only that.
 */
#include "designer/FormationLook.h"

#include <set>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "scenes/BubbleLook.h"
#include "scenes/FormationTemplate.h"

FormationLook::FormationLook(engine::Engine& engine, const std::string& name, glm::vec2 origin) : _engine(&engine) {
    engine::SceneObject& root = engine.CreateObject(name);
    root.transform().SetPosition({origin, 0.0f});
    _root = root;
}

void FormationLook::MoveTo(glm::vec2 origin) {
    if (_root) _root->transform().SetPosition({origin, 0.0f});
}

void FormationLook::Remove() {
    if (_root) _engine->Destroy(*_root);
    _bubbles.clear();
}

void FormationLook::Show(const FormationAsset& formation,
                         const std::vector<std::shared_ptr<const BubbleData>>& palette) {
    if (!_root) return;
    engine::Transform& parent = _root->transform();
    // Being a set, it draws two bubbles of the same place and colour once.
    std::set<Key> wanted;
    for (const auto& bubble : formation.bubbles)
        wanted.insert({bubble.position.x, bubble.position.y, bubble.colorIndex});
    for (auto it = _bubbles.begin(); it != _bubbles.end();) {
        // An entry whose object is gone is dropped too, so the loop below creates it again.
        if (wanted.count(it->first) && it->second) {
            ++it;
            continue;
        }
        if (it->second) _engine->Destroy(*it->second);
        it = _bubbles.erase(it);
    }
    for (const Key& key : wanted) {
        // Colour is part of the key, so a recoloured bubble is destroyed above and created anew
        // here.
        if (_bubbles.count(key)) continue;
        engine::SceneObject& object = _engine->CreateObject("Bubble", &parent);
        scenes::MakeBubble(*_engine, object);
        object.transform().SetLocalPosition({std::get<0>(key), std::get<1>(key), 0.0f});
        // With 5 colours, identifier 7 takes palette entry 2. An empty palette leaves the bubble
        // as MakeBubble made it.
        if (!palette.empty())
            object.GetComponent<Bubble>()->Initialize(palette[static_cast<size_t>(std::get<2>(key)) % palette.size()]);
        _bubbles[key] = object;
    }

    // The source and its star, built by the game's own builder from the formation without its
    // bubbles; built again only when they change, so the star keeps breathing as in play.
    std::string key = std::to_string(formation.source.position.x) + "," + std::to_string(formation.source.position.y);
    // Every number that shapes the source must go into the key, or a change to it would not be
    // drawn.
    for (const auto& sourceBubble : formation.source.bubbles)
        key += ";" + std::to_string(sourceBubble.offset.x) + "," + std::to_string(sourceBubble.offset.y) + "," +
               std::to_string(sourceBubble.radius);
    key += "*" + std::to_string(formation.source.star.offset.x) + "," + std::to_string(formation.source.star.offset.y) +
           "," + std::to_string(formation.source.star.size);
    if (_source && key == _sourceKey) return;
    if (_source) _engine->Destroy(*_source);
    // A copy, since the caller's formation must keep its bubbles.
    FormationAsset sourceOnly = formation;
    sourceOnly.bubbles.clear();
    engine::SceneObject& built = scenes::BuildFormation(*_engine, sourceOnly, parent, {0.0f, 0.0f});
    // It stands still: no entry turn, no swing on a hinge.
    if (auto* behaviour = built.GetComponent<BubbleFormation>()) _engine->Destroy(*behaviour);
    if (auto* hinge = built.GetComponent<engine::HingeJoint2D>()) _engine->Destroy(*hinge);
    // A kinematic body is not moved by gravity or forces.
    if (auto* body = built.GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    _source = built;
    _sourceKey = key;
}
