#pragma once
// Implemented by the zombie mode's own weapons (shotgun, crossbow, mounted machine gun), whose
// damage per hit the director's level-up picks and the shop's grants raise.

namespace fps {

class RaisableBulletDamage {
public:
    virtual ~RaisableBulletDamage() = default;
    // The weapon's damage per hit (its BulletDamage field).
    virtual float& bullet_damage() = 0;
};

}  // namespace fps
