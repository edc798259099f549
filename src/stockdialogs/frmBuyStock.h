// The "Buy Stock" dialog in which the local player buys one to three shares a turn: the
// companies offering stock, the count, the cost and the cash. One dialog is open at a time;
// closing it ends it, and the next opening builds it anew from its design state.
#pragma once

#include "infodialogs/ChoiceDialog.h"

class DesignListBox;
class QComboBox;
class QPainter;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class Window1;

class frmBuyStock : public ChoiceDialog {
    Q_OBJECT
public:
    // The open dialog, building it (over the game window) when none is open; nullptr while
    // no game window is open.
    static frmBuyStock *get();
    // The open dialog, or nullptr; never builds one.
    static frmBuyStock *current();
    // Opens the dialog and returns at once (the Buy Stock button's way).
    static void Show();
    // Opens the dialog and returns when it has closed (the company list's menu and the
    // growth chart); the event loop and the game's timers run meanwhile.
    static void ShowModal();
    // Closes the open dialog when it belongs to that game window: the game's final score is
    // opening, and nothing may be bought any more nor stand over the score.
    static void closeFor(const Window1 *window);

    explicit frmBuyStock(QWidget *parent);

    // ---- stockdialogs/frmBuyStock_controls.cpp ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    DesignListBox *ListBox1 = nullptr;
    QComboBox *PopupMenu1 = nullptr;
    framework::BevelButton *BevelButton1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *lblStockCost = nullptr;
    QPushButton *PushButton1 = nullptr;
    QTimer *Timer1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblCash = nullptr;

    // ---- stockdialogs/frmBuyStock.cpp ----
    void ListBox1_Change();
    bool ListBox1_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell);
    void ListBox1_Open();
    void PopupMenu1_Change();
    void BevelButton1_Action();
    void PushButton1_Action();
    void Timer1_Action();
    void Event_Open();
    void Event_Paint(QPainter &g);
    void Event_Close();
    void ShowCost();
    void PopulateList();

    // The company of a row: the number kept with it when the list was filled (0 for none).
    static qint64 rowCompany(const QTreeWidgetItem *row);
    // The selected row, or nullptr.
    QTreeWidgetItem *selectedRow() const;
    // Ends the dialog: it closes now and is deleted once control is back in the event loop.
    void Close() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Esc pushes PushButton1, as its cancel button.
    void reject() override;
};
