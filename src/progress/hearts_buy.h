#pragma once
// The hearts shop of the main menu: four bundles of hearts for coins. Every frame the hearts
// text shows the profile's heart count. A bundle the stored coins do not cover only shows the
// not-enough-coins page; otherwise the hearts are added and the price taken, both through the
// profile's update pattern.

#include "platform/core/core.h"

namespace fps {

class Text;

class HeartsBuy : public Component {
public:
    struct Bundle {
        int hearts;
        int price;  // coins
    };
    static constexpr Bundle kOneHeart{1, 300};
    static constexpr Bundle kTwoHearts{2, 580};
    static constexpr Bundle kFiveHearts{5, 1350};
    static constexpr Bundle kTenHearts{10, 2600};

    Ref<Text> HeartsNumberText;
    Ref<GameObject> NoEnoughCoinsPage;

    void update() override;

    void Buy1Heart();
    void Buy2Heart();
    void Buy5Heart();
    void Buy10Heart();

    static void reflect(TypeBuilder<HeartsBuy>& t);

private:
    void buy(const Bundle& bundle);
};

}  // namespace fps
