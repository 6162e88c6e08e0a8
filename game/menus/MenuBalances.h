#pragma once
// The menu scene's two balances change only through the garage, because it shows them: the
// store (and the rating offer) pay through the live garage's AddCoins and AddDiamonds. The
// garage's controller implements this; a payer finds it among the loaded scenes' components.
namespace game {

class MenuBalances {
public:
    virtual ~MenuBalances() = default;
    /// "GameScore" = stored value + coins, then the cash texts.
    virtual void AddCoins(int coins) = 0;
    /// "Diamonds" = stored value + dmnds, then the diamond texts.
    virtual void AddDiamonds(int dmnds) = 0;
};

}  // namespace game
