#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/Image.h"

/// Greys out a switch's button while the object it sits on (the switch's "off" icon) is shown,
/// and gives the button its colours back when it is hidden: a switch that is off reads as off at
/// a glance, whichever setting it is for.
class SwitchOffLook : public engine::Behaviour<SwitchOffLook> {
public:
    /// The button's face and the lip under it.
    engine::Ref<engine::Image> face;
    engine::Ref<engine::Image> lip;
    engine::Color faceGrey = engine::Color::FromHex(0x9a9ca6);
    engine::Color lipGrey = engine::Color::FromHex(0x6c6e78);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Color _faceColour;
    engine::Color _lipColour;
    bool _greyed = false;
};
