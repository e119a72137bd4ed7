#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Connections.h"
#include "platform/ui/Text.h"

/// The player's gem total, rewritten whenever the stored total is written.
class UI_CurrencyDisplayer : public engine::Behaviour<UI_CurrencyDisplayer> {
public:
    engine::Ref<engine::Text> textMesh;

    /// Shows the stored gem total in plain digits.
    void UpdateCurrencyText();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Connections _connections;
};
