// The floating "Game Log" window: a small tool window beside the board that mirrors the
// game log, keeps its newest lines in view and remembers its place and size in the FloatLog
// section of game.ini. Module1::floatlogup is true exactly while it exists; the game log's
// one append path writes to it then. It outlives games: only the player closes it.
#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTimer;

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
    QTimer *Timer1 = nullptr;        // 250 ms, repeating: brings new lines into view
    QPushButton *PushButton1 = nullptr; // "Close"

    // The log area's text at the last scroll.
    QString LastScroll;

    // ---- handlers ----
    void Timer1_Action();
    void PushButton1_Action();
    void Event_Open();
    void Event_Close();

    // The whole log, lines ended by carriage returns (the area shows them as lines).
    void setLogText(const QString &text);
    // One more line at the end, leaving the view where it is until the timer moves it.
    void appendLine(const QString &line);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool closedOnce = false;
};
