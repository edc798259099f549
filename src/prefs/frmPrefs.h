// The Preferences window: the ten company names, the three computer opponents' names, the
// two game-log options and the theme switch. Modal; a new window every time, loaded from
// the current values; Save && Close (or Return) stores all sixteen settings, Cancel (or
// Esc) stores nothing.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QGroupBox;
class QPushButton;
class TabPanel;

class frmPrefs : public QDialog {
    Q_OBJECT
public:
    // Makes the window, loads it and shows it modally; returns when it has closed.
    static void showModal();
    // The open Preferences window, or nullptr.
    static frmPrefs *current();

    static constexpr int kDesignWidth = 416;
    static constexpr int kDesignHeight = 473;

    TabPanel *TabPanel1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    std::array<QLabel *, 10> companyLabels{}; // StaticText1-7, Label1-3
    std::array<QLineEdit *, 10> EditField1{}; // company n's name at index n - 1
    QPushButton *PushButton3 = nullptr;       // "Reset" the company names
    QCheckBox *CheckBox1 = nullptr;           // "Time Stamp Log Entries"
    QCheckBox *CheckBox3 = nullptr;           // "Export Logs as HTML"
    QCheckBox *CheckBox4 = nullptr;           // "Remove Theme"
    QGroupBox *GroupBox2 = nullptr;
    std::array<QLabel *, 3> opponentLabels{}; // Label4-6
    QLineEdit *txtOp1 = nullptr;
    QLineEdit *txtOp2 = nullptr;
    QLineEdit *txtOp3 = nullptr;
    QPushButton *PushButton4 = nullptr;  // "Reset" the opponent names
    QPushButton *BevelButton2 = nullptr; // "Save && Close"
    QPushButton *BevelButton1 = nullptr; // "Cancel"

    void Event_Open();
    void Event_Paint(QPainter &g);
    // Esc closes without storing, Return saves and closes; the keypad's Enter and every
    // other key do nothing here. True when the key was acted on.
    bool Event_KeyDown(int key);
    bool EditField1_KeyDown(QLineEdit *field, int key);
    bool txtOp1_KeyDown(int key);
    bool txtOp2_KeyDown(int key);
    bool txtOp3_KeyDown(int key);
    void PushButton3_Action();
    void PushButton4_Action();
    void BevelButton2_Action();
    void BevelButton1_Action();
    void SaveAndClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmPrefs(QWidget *front);
    void CreateControls();
    bool closing = false;
};
