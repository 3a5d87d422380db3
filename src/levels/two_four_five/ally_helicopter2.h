#pragma once
// The second allied helicopter: it flies the ride's route from `T6` and switches its own object
// off at `T10`. The refresh of the distances is `Wait`.

#include "levels/two_four_five/helicopter_route.h"
#include "platform/core/core.h"

namespace fps {

class NavMeshAgent;

class AllyHelicopter2 : public Component, public HelicopterRouteFields {
public:
    static constexpr int kStartWaypoint = 6;

    Ref<NavMeshAgent> AllyHelicopter;
    // Dis1 ... Dis25, T1 ... T25 (HelicopterRouteFields)
    Color GizmosColor = Color::white();
    float GizmosSize = 1;

    AllyHelicopter2();
    void start() override;
    void fixed_update() override;
    Routine Wait();  // the distances' refresh

    static void reflect(TypeBuilder<AllyHelicopter2>& t);

private:
    HelicopterRoute route_;
};

}  // namespace fps
