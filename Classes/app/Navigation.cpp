/*
 * Turns an activity number into a new scene through one table. Both activityScene and hasActivity
 * search it with activityRow, so they agree on which numbers exist: 3 gives the Princess_Phase3
 * scene, 5 gives null and false. A new activity needs only its include and a row.
 */
#include "Navigation.h"

#include "BathView.h"
#include "DancePartyView.h"
#include "HomeScreen.h"
#include "LevelSelection.h"
#include "Pool_View.h"
#include "Princess_Phase3.h"

namespace {

// The chooser's activities by number.
struct ActivityRow {
    int number;
    std::unique_ptr<engine::Scene> (*scene)();
};
constexpr ActivityRow kActivities[] = {
    {1, &BathView::scene},
    {2, &Pool_View::scene},
    {3, &Princess_Phase3::scene},
    {4, &DancePartyView::scene},
};

const ActivityRow* activityRow(int number) {
    for (const ActivityRow& row : kActivities)
        if (row.number == number) return &row;
    return nullptr;
}

}  // namespace

std::unique_ptr<engine::Scene> titleScene() { return HomeScreen::scene(); }
std::unique_ptr<engine::Scene> chooserScene() { return LevelSelection::scene(); }

std::unique_ptr<engine::Scene> activityScene(int number) {
    const ActivityRow* row = activityRow(number);
    return row ? row->scene() : nullptr;
}

bool hasActivity(int number) { return activityRow(number) != nullptr; }
