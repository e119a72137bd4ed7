#pragma once
#include <memory>

#include "data/BubbleSymbol.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Connections.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

/// The colour's symbol on a bubble: shows the shape of the bubble's colour while the player has
/// symbols switched on, and follows the switch at once, bubbles already in play included.
class BubbleSymbolView : public engine::Behaviour<BubbleSymbolView> {
public:
    /// The ink all symbols are drawn in: dark enough to stand out on every bubble colour, however
    /// light (every colour keeps a 3:1 contrast to the dark backgrounds, so at least 4.5:1 to it).
    static constexpr engine::Color INK = engine::Color::FromHex(0x141828);

    /// Draws the symbol; it is shown exactly while the symbols switch is on.
    engine::Ref<engine::SpriteRenderer> renderer;

    /// The bubble now shows this colour's symbol.
    void Show(BubbleSymbol symbol);
    BubbleSymbol Shown() const { return _symbol; }

    /// The shape of a symbol: white in the unit box, tinted with INK by the renderer. Made once.
    static const std::shared_ptr<engine::Sprite>& SpriteOf(BubbleSymbol symbol);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    BubbleSymbol _symbol = BubbleSymbol::Dot;
    engine::Connections _connections;
};
