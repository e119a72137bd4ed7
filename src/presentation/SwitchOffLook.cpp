/*
 * Saves the button's colours when enabled and puts them back when disabled, keeping each image's
 * own alpha while grey.
 */
#include "presentation/SwitchOffLook.h"

void SwitchOffLook::OnEnable() {
    // A second save while grey would store the grey as the button's own colour.
    if (_greyed) return;
    _greyed = true;
    if (face) {
        _faceColour = face->color;
        face->color = faceGrey.WithAlpha(_faceColour.a);
    }
    if (lip) {
        _lipColour = lip->color;
        lip->color = lipGrey.WithAlpha(_lipColour.a);
    }
}

void SwitchOffLook::OnDisable() {
    if (!_greyed) return;
    _greyed = false;
    if (face) face->color = _faceColour;
    if (lip) lip->color = _lipColour;
}
