// "Corporation Information": a modal list of the ten companies with the local player's
// shares, the shares the bank still holds, the share price and the majority bonus, opened
// by the "Corporation Information" buttons of the company choice, merger and stock-trade
// dialogs. It only reads the game; every opening fills it afresh.
#pragma once

#include <QDialog>

class DesignListBox;
class QPainter;
class QPushButton;

class frmStats : public QDialog {
    Q_OBJECT
public:
    // Opens the list over `parent` (the dialog whose button was pressed) and returns when it
    // has closed.
    static void ShowModal(QWidget *parent);

    explicit frmStats(QWidget *parent);

    // ---- infodialogs/frmStats_controls.cpp ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    QPushButton *PushButton1 = nullptr; // "Close": Return, Enter and Esc press it
    DesignListBox *ListBox1 = nullptr;

    // ---- infodialogs/frmStats.cpp ----
    void PushButton1_Action();
    bool ListBox1_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell);
    void ListBox1_Open();
    void Event_Open();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
