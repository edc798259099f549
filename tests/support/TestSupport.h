// Shared test helpers: resetting the program-wide state, answering modal dialogs from
// the test, and waiting on the event loop without spinning.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "support/FreePort.h"

namespace testsupport {

// Puts every Module1 global back to its start-up value: separator "@", line end CR, a
// seeded generator, fresh companies, four seats (1-3 computers, 4 the local player),
// a 12-column board with zoning limit 10, every flag cleared.
void resetModule1(qint64 columns = 12);

// Runs `answer` on the next modal widget that opens (checked every few milliseconds) and
// returns at once; the modal call under test then blocks until `answer` closes it.
void answerNextModal(std::function<void(QWidget *)> answer);
// The same for the next pop-up menu (QMenu::exec blocks until it closes).
void answerNextPopup(std::function<void(QWidget *)> answer);

// Chooses `path` in an open file dialog, whatever its name field holds. QFileDialog's own
// selectFile leaves that field as it was while it has the keyboard focus, which it takes
// whenever the platform gets round to activating the dialog's window: a race the test would
// otherwise lose now and then, saving under the name the dialog offered.
void chooseFile(QFileDialog *dialog, const QString &path);

// Records and dismisses every message box that opens while it lives (the boxes' texts, in order).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    QStringList texts() const;
    // The visible buttons' captions of every box seen, in order.
    QList<QStringList> buttons() const;
    // The icon of every box seen, in order (the alert kinds 0, 1, 2 are Information,
    // Warning, Critical).
    QList<QMessageBox::Icon> icons() const;

private:
    struct Impl;
    Impl *d;
};

// Watches for modal widgets while it lives: any that opens is counted and hidden, so a
// test can show that a call opened none without hanging when it does.
class ModalWatcher {
public:
    ModalWatcher();
    ~ModalWatcher();
    bool sawModal() const;

private:
    struct Impl;
    Impl *d;
};

// Deletes every top-level window of that object name (the final-score windows a test
// left open). Safe although deleting one window deletes others' popups with it.
void deleteTopLevels(const QString &objectName);

// Answers whatever modal window of a game is up: the coin flip is clicked away, a company
// choice gets a click on the enabled company `pick(count)` chooses (0 to count - 1), any
// other dialog (a message, a trade decision) is closed.
void answerGameModal(const std::function<int(int count)> &pick);

// Answers the next modal window, which must be the growth chart, with its Close button;
// `company` receives the company it opened on.
void closeNextGrowthChart(int *company);

// Processes events until the condition holds or the time runs out; true when it held.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);


} // namespace testsupport
