// The growth chart ("Business Growth Chart"): for the company chosen in its pop-up button,
// the share price and the minority and majority bonuses of each of the nine size brackets,
// and the size at which the company is safe. Opened modally from the game window on the
// company its caller left in Window1::SelectedCompany; "Buy Stock" (shown only while the
// game window's own Buy Stock button is enabled) opens the Buy Stock dialog, then closes
// the chart.
#pragma once

#include "framework/BevelButton.h"

#include <QDialog>

class DesignListBox;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;

class frmGrowth : public QDialog {
    Q_OBJECT
public:
    // Opens the chart over the game window and returns when it has closed; nothing while
    // no game window is open.
    static void ShowModal();

    explicit frmGrowth(QWidget *parent);

    // ---- infodialogs/frmGrowth_controls.cpp ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    framework::BevelButton *BevelButton1 = nullptr; // the company pop-up
    QMenu *BevelButton1Menu = nullptr;              // its ten company names
    DesignListBox *ListBox1 = nullptr;
    QPushButton *PushButton1 = nullptr;             // "Close"
    QLabel *lblSafe = nullptr;
    QPushButton *btnBuyStock = nullptr;

    // ---- infodialogs/frmGrowth.cpp ----
    // The pop-up's menu value, 0 to 9: the chosen company less one.
    int menuValue() const { return value; }
    void BevelButton1_Action();
    bool ListBox1_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell);
    void ListBox1_Open();
    void PushButton1_Action();
    void btnBuyStock_Action();
    bool Event_KeyDown(const QString &key);
    void Event_Open();
    void Event_Paint(QPainter &g);
    void Event_Close();
    void FillGrid();
    void UpdateBevel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int value = 0;
};
