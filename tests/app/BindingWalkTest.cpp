// Every data-aware control of every window that the program creates resolves its field, and every
// lookup combo its lookup table, once the data module exists.
#include "WindowFixture.h"

#include "engine/DataSource.h"
#include "kit/DBLookupCombo.h"
#include "kit/DataControl.h"

using namespace dw;
using namespace dw::test;

namespace {

using BindingWalkTest = WindowTest;

TEST_F(BindingWalkTest, EveryControlOfEveryWindowResolvesItsFieldAndLookupTable)
{
    // The walk needs the data module's tables open, and Options being active is the check that
    // they are; without it, every control below would fail for one shared reason.
    ASSERT_TRUE(data().tbOptions->isActive());
    // Every window that the fixture's FormCreation made, so no window escapes the walk.
    const QList<QWidget*> windows = forms->windows();
    ASSERT_FALSE(windows.isEmpty());
    int bound = 0;
    for (QWidget* window : windows) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Widgets that are not data-aware are passed over; dynamic_cast picks out any widget
            // class that also derives from DataControl.
            auto* control = dynamic_cast<DataControl*>(widget);
            if (!control)
                continue;
            const QString where = window->objectName() + "." + widget->objectName();
            // Names the window and control in every failure of this step, so one bad binding can
            // be found among many.
            SCOPED_TRACE(where.toStdString());
            EXPECT_FALSE(control->dataField().isEmpty());
            ASSERT_NE(control->dataSource(), nullptr);
            ASSERT_NE(control->dataSource()->dataSet(), nullptr);
            EXPECT_TRUE(control->bindingError().isEmpty()) << control->bindingError().toStdString();
            ASSERT_NE(control->field(), nullptr);
            // The resolved field must belong to the very table that the control's data source
            // points at, not to a like-named field of another table.
            EXPECT_EQ(control->field()->table(), control->dataSource()->dataSet());
            // Lookup combos carry a second binding, to their lookup table, checked on top of the
            // field binding above.
            if (auto* combo = qobject_cast<DBLookupCombo*>(widget)) {
                EXPECT_TRUE(combo->lookupBindingError().isEmpty())
                    << combo->lookupBindingError().toStdString();
            }
            ++bound;
        }
    }
    // Keeps the walk from passing by finding nothing, as it would if no control derived from
    // DataControl.
    EXPECT_GT(bound, 0) << "the walk found the windows' controls";
}

} // namespace
