// The floating "Game Log" window: a small tool window beside the board that mirrors the
// game log, keeps its newest lines in view and remembers its place and size in the FloatLog
// section of game.ini. Module1::floatlogup is true exactly while it exists; the game log's
// one append path writes to it then. It outlives games: only the player closes it.
#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class frmLogFloat : public QWidget {
    Q_OBJECT
public:
    // The open window, making (and opening) it when none exists.
    static frmLogFloat *get();
    // The open window, or nullptr; never makes one.
    static frmLogFloat *current();

    frmLogFloat();
    ~frmLogFloat() override;

    // ---- controls ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    QPlainTextEdit *EditField1 = nullptr;
    QPushButton *PushButton1 = nullptr; // "Close"

    // ---- handlers ----
    void PushButton1_Action();
    void Event_Open();
    void Event_Close();

    // The whole log, lines ended by carriage returns (the area shows them as lines); the
    // view then shows its newest lines.
    void setLogText(const QString &text);
    // One more line at the end; the view moves to show it, also when the player had
    // scrolled up.
    void appendLine(const QString &line);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool closedOnce = false;
};
