/*
 * Rewrites the label from the stored total on every currency event heard while enabled.
 */
#include "presentation/UI_CurrencyDisplayer.h"

#include <string>

#include "data/GameData.h"

void UI_CurrencyDisplayer::OnEnable() {
    _connections += GameData::OnCurrencyChanged.Subscribe([this] { UpdateCurrencyText(); });
}

void UI_CurrencyDisplayer::OnDisable() { _connections.Clear(); }

// The event tells only of changes, so the first value is read here.
void UI_CurrencyDisplayer::Start() { UpdateCurrencyText(); }

void UI_CurrencyDisplayer::UpdateCurrencyText() {
    if (textMesh) textMesh->text = std::to_string(GameData::TotalPlayerCurrency());
}
