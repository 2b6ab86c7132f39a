// The comments lock: Secure and UnSecure on the Database page, and what the Database and
// Report pages hide while the current database is locked.

#include "CommentsLock.h"
#include "DBControls.h"
#include "FDFin.h"
#include "FieldCatalogue.h"
#include "LockDialogs.h"
#include "MessageBoxes.h"
#include "StoreError.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>

namespace tav
{

namespace cat = store::catalogue;

namespace
{
// Shows or hides the control only when it is a widget; a null control or one that is not a widget
// is left alone.
void setShown(QObject *control, bool shown)
{
    if (auto *widget = qobject_cast<QWidget *>(control))
        widget->setVisible(shown);
}
} // namespace

void TFDFin::wireLock()
{
    auto *bar = findChild<QWidget *>(QStringLiteral("NavigationBar"));
    auto *row = qobject_cast<QBoxLayout *>(bar->layout());
    const struct {
        const char *name;
        const char *caption;
        const char *hint;
        void (TFDFin::*handler)();
    } buttons[] = {
        {"BProtect", "Secure", "Click to secure field", &TFDFin::BProtectClick},
        {"BUnProtect", "UnSecure", "Click to unsecure field", &TFDFin::BUnProtectClick},
    };
    // Beside the record buttons, before the space that pushes the rest to the right.
    int at = 0;
    // Finds the first spacer that expands horizontally; with no such spacer, `at` ends at the
    // row's count and the buttons go at the end of the row.
    while (at < row->count() &&
           !(row->itemAt(at)->spacerItem() && (row->itemAt(at)->expandingDirections() & Qt::Horizontal)))
        ++at;
    // A 12-pixel gap separates the record buttons from Secure and UnSecure, which follow in array
    // order.
    row->insertSpacing(at++, 12);
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.handler);
        row->insertWidget(at++, button);
    }
    // Both buttons start out as unlocked, with only Secure visible; the database lock hook swaps
    // them to match the stored state.
    setShown(named("BUnProtect"), false);

    // The lock state is read from the labels table each time it is asked.
    m_pageHooks.commentsLocked = [this] { return lock::isLocked(*m_table2); };
    m_pageHooks.presentDatabaseLock = [this] {
        const bool locked = commentsLocked();
        setShown(m_memoComments, !locked);
        setShown(named("BProtect"), !locked);
        setShown(named("BUnProtect"), locked);
        // Searching hidden comments would tell their text letter by letter.
        if (QAbstractButton *comments =
                m_filterOn->button(store::ops::QuickSearch::kCommentsItem)) {
            comments->setEnabled(!locked);
            // A disabled comments choice cannot stay checked, so the search falls back to the
            // count item.
            if (locked && comments->isChecked())
                m_filterOn->button(store::ops::QuickSearch::kCountItem)->setChecked(true);
        }
    };
    m_pageHooks.presentReportLock = [this] {
        const bool locked = commentsLocked();
        // The check box may be null, which setShown tolerates; the null test below guards the
        // unchecking.
        QCheckBox *comments = m_controls.outputChecks[cat::kPosComments];
        setShown(comments, !locked);
        setShown(named("DBTextO18"), !locked);
        setShown(named("LLocked"), locked);
        // The comments are never a preselected output column.
        if (comments)
            comments->setChecked(false);
    };
}

void TFDFin::BProtectClick()
{
    if (!m_table2->isActive())
        return;
    TFPassProtect dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // A store error shows its message and leaves the pages as they were.
        lock::lock(*m_table2, dialog.password());
    } catch (const store::StoreError &e) {
        MessageBoxes::showMessage(e.message());
        return;
    }
    // Both pages are refreshed so the Database and Report pages agree on the new state.
    PresentDatabaseLock();
    PresentReportLock();
}

void TFDFin::BUnProtectClick()
{
    if (!m_table2->isActive())
        return;
    TFPassUnProtect dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // A wrong password returns false rather than throwing, so it gets its own message and
        // nothing is refreshed.
        if (!lock::unlock(*m_table2, dialog.password())) {
            MessageBoxes::showMessage(
                QStringLiteral("The password is not correct. The comments stay locked."));
            return;
        }
    } catch (const store::StoreError &e) {
        MessageBoxes::showMessage(e.message());
        return;
    }
    PresentDatabaseLock();
    PresentReportLock();
}

} // namespace tav
