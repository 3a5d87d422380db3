#pragma once
// Implemented by the zombie mode's own weapons (shotgun, crossbow, mounted machine gun), whose
// damage per hit the director's level-up picks raise. The pick decides by how much; the weapon
// raises its own damage.

namespace fps {

class RaisableBulletDamage {
public:
    virtual ~RaisableBulletDamage() = default;
    // The weapon's damage per hit (its BulletDamage field) becomes damage x percent / 100, in
    // single precision, multiplied first and then divided (a pick of 104 raises it by 4 per cent).
    virtual void raise_damage(float percent) = 0;
};

}  // namespace fps
