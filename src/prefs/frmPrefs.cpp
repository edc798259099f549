// The Preferences window: its controls at their design places, loading, the two Resets,
// the keys, the themed strip and Save && Close.
#include "prefs/frmPrefs.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/iniClass.h"
#include "framework/Guard.h"
#include "gamewindow/Window1.h"
#include "infodialogs/DialogTheme.h"
#include "model/Company.h"
#include "model/Module1.h"
#include "prefs/TabPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

// Set by each showModal call to the window it makes. Being a QPointer, it reads null once that
// window is deleted on close.
QPointer<frmPrefs> openWindow;

// A copy of the widget's font, set to the given pixel size.
QFont px(const QWidget *w, int size)
{
    QFont f = w->font();
    f.setPixelSize(size);
    return f;
}

// Controls inside a group box are given in window coordinates, like the design.
template <class W>
W *inBox(QGroupBox *box, QPoint boxOrigin, W *control, QRect windowRect)
{
    // The control is reparented to the box, then its window rectangle is shifted by the box's
    // window position.
    control->setParent(box);
    control->setGeometry(windowRect.translated(-boxOrigin));
    return control;
}

// The ten names that PushButton3 restores, in field order.
const QStringList kDefaultCompanyNames{
    QStringLiteral("Moravelle"),      QStringLiteral("Saffron Row"),     QStringLiteral("Peridot Works"),
    QStringLiteral("Corvid Kitchen"), QStringLiteral("Quarrymont Group"), QStringLiteral("Brindle Co."),
    QStringLiteral("Thistlecombe"),   QStringLiteral("Copperleaf Diner"), QStringLiteral("Lumaworks"),
    QStringLiteral("Sablewick")};

} // namespace

frmPrefs *frmPrefs::current()
{
    return openWindow.data();
}

void frmPrefs::showModal()
{
    // Centred over the window in front when it opens.
    auto *w = new frmPrefs(MenuBar1::get().frontWindow());
    w->setAttribute(Qt::WA_DeleteOnClose);
    openWindow = w;
    w->Event_Open();
    w->exec();
}

frmPrefs::frmPrefs(QWidget *front) : QDialog(front)
{
    setObjectName(QStringLiteral("frmPrefs"));
    setWindowTitle(QStringLiteral("Preferences"));
    // A movable modal dialog without a close box; it closes only through its buttons and keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kDesignWidth, kDesignHeight);
    setModal(true);
    CreateControls();
}

void frmPrefs::CreateControls()
{
    // Four pages: index 0 companies, 1 opponents, 2 logs, 3 other.
    TabPanel1 = new TabPanel(this, QRect(20, 29, 376, 378),
                             {QStringLiteral("Company Names"), QStringLiteral("Opponent Names"), QStringLiteral("Logs"),
                              QStringLiteral("Other")},
                             12);

    // Each field is white with black text whatever the theme, and its key presses pass through
    // this window's eventFilter.
    auto field = [this](QWidget *parent, const QString &name) {
        auto *f = new QLineEdit(parent);
        f->setObjectName(name);
        f->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
        f->installEventFilter(this);
        return f;
    };
    // Labels fill their own background and draw black text.
    auto label = [](const QString &name, const QString &text) {
        auto *l = new QLabel(text);
        l->setObjectName(name);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        return l;
    };
    auto plainButton = [](QWidget *parent, const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(name);
        b->setAutoDefault(false); // no button takes Return: the keys are the window's
        b->setDefault(false);
        return b;
    };

    // Tab 1: the company names.
    GroupBox1 = TabPanel1->put(0, new QGroupBox(QStringLiteral("Company Names")), QRect(78, 67, 260, 326));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The label and field tops differ only in the first row (93 against 91) and the sixth (224
    // against 225).
    const int labelTops[10] = {93, 118, 144, 171, 198, 224, 251, 278, 305, 332};
    const int fieldTops[10] = {91, 118, 144, 171, 198, 225, 251, 278, 305, 332};
    const char *labelNames[10] = {"StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5",
                                  "StaticText6", "StaticText7", "Label1",      "Label2",      "Label3"};
    // GroupBox1 was put at window (78,67), so this sum is (78,67) whatever the page origin. inBox
    // then moves a label at window (93,93) to (15,26) inside the box.
    const QPoint boxOnWindow = TabPanel1->pageOrigin() + GroupBox1->pos();
    for (int i = 0; i < 10; ++i) {
        companyLabels[i] = inBox(GroupBox1, boxOnWindow, label(QString::fromLatin1(labelNames[i]),
                                                               QStringLiteral("Company #%1:").arg(i + 1)),
                                 QRect(93, labelTops[i], 100, 20));
        // All ten fields share the object name "EditField1"; the "index" property tells them apart
        // as 0 to 9.
        EditField1[i] = inBox(GroupBox1, boxOnWindow, field(nullptr, QStringLiteral("EditField1")),
                              QRect(182, fieldTops[i], 140, 22));
        EditField1[i]->setProperty("index", i);
    }
    // Window (168,362) becomes (90,295) inside the box.
    PushButton3 = inBox(GroupBox1, boxOnWindow, plainButton(nullptr, QStringLiteral("PushButton3"), QStringLiteral("Reset")),
                        QRect(168, 362, 80, 22));

    // Tab 3 "Logs" and tab 4 "Other": check boxes directly on the page.
    CheckBox1 = TabPanel1->put(2, new QCheckBox(QStringLiteral("Time Stamp Log Entries")), QRect(40, 67, 252, 20));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFont(px(CheckBox1, 12));
    CheckBox3 = TabPanel1->put(2, new QCheckBox(QStringLiteral("Export Logs as HTML")), QRect(40, 99, 252, 20));
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setFont(px(CheckBox3, 12));
    // CheckBox4 keeps the default font size, unlike the two log boxes, which use 12 pixels.
    CheckBox4 = TabPanel1->put(3, new QCheckBox(QStringLiteral("Remove Theme")), QRect(40, 67, 252, 20));
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));

    // Tab 2: the opponents' names.
    GroupBox2 = TabPanel1->put(1, new QGroupBox(QStringLiteral("Opponent Names")), QRect(78, 67, 260, 326));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    const QPoint box2OnWindow = TabPanel1->pageOrigin() + GroupBox2->pos();
    const int opTops[3] = {93, 118, 144};
    const int opFieldTops[3] = {91, 118, 144};
    // Pointers to the three members, so the loop can assign each of txtOp1, txtOp2 and txtOp3.
    std::array<QLineEdit **, 3> ops{&txtOp1, &txtOp2, &txtOp3};
    for (int i = 0; i < 3; ++i) {
        // The labels are named Label4, Label5 and Label6.
        opponentLabels[i] = inBox(GroupBox2, box2OnWindow,
                                  label(QStringLiteral("Label%1").arg(4 + i), QStringLiteral("Opponent #%1:").arg(i + 1)),
                                  QRect(93, opTops[i], 100, 20));
        *ops[i] = inBox(GroupBox2, box2OnWindow, field(nullptr, QStringLiteral("txtOp%1").arg(i + 1)),
                        QRect(182, opFieldTops[i], 140, 22));
    }
    PushButton4 = inBox(GroupBox2, box2OnWindow, plainButton(nullptr, QStringLiteral("PushButton4"), QStringLiteral("Reset")),
                        QRect(168, 362, 80, 22));

    // Below the panel, on every tab; they never take the focus.
    BevelButton2 = plainButton(this, QStringLiteral("BevelButton2"), QStringLiteral("Save && Close"));
    BevelButton2->setGeometry(286, 419, 110, 22);
    BevelButton1 = plainButton(this, QStringLiteral("BevelButton1"), QStringLiteral("Cancel"));
    BevelButton1->setGeometry(20, 419, 80, 22);
    // Since neither button can take the focus and neither is a default, Return reaches
    // Event_KeyDown instead of pressing one of them.
    for (QPushButton *b : {BevelButton1, BevelButton2}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(px(b, 12));
    }

    // Focus order per page: the fields top to bottom, then the page's Reset.
    for (int i = 0; i + 1 < 10; ++i)
        setTabOrder(EditField1[i], EditField1[i + 1]);
    setTabOrder(EditField1[9], PushButton3);
    setTabOrder(txtOp1, txtOp2);
    setTabOrder(txtOp2, txtOp3);
    setTabOrder(txtOp3, PushButton4);
    setTabOrder(CheckBox1, CheckBox3);

    // Each button's handler is called through a member-function pointer inside framework::guarded,
    // the same way for all four buttons.
    auto wire = [this](QPushButton *b, void (frmPrefs::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { framework::guarded([&] { (this->*handler)(); }); });
    };
    wire(PushButton3, &frmPrefs::PushButton3_Action);
    wire(PushButton4, &frmPrefs::PushButton4_Action);
    wire(BevelButton2, &frmPrefs::BevelButton2_Action);
    wire(BevelButton1, &frmPrefs::BevelButton1_Action);
}

void frmPrefs::Event_Open()
{
    // The last argument is true unless the theme is hidden.
    DialogTheme::setBackColor(this, DialogTheme::backColor, !App::HideTheme());
    // Companies are numbered 1 to 10 in gCompanies while the fields run 0 to 9, so field n-1 shows
    // company n; gCompanies[0] is not read.
    for (qint64 n = 1; n <= 10; ++n)
        EditField1[n - 1]->setText(Module1::gCompanies[n]->Name);
    txtOp1->setText(Module1::OpponentName(1));
    txtOp2->setText(Module1::OpponentName(2));
    txtOp3->setText(Module1::OpponentName(3));
    CheckBox1->setChecked(Module1::UseTimeStamps);
    CheckBox3->setChecked(Module1::SaveLogsAsHTML);
    // CheckBox4 mirrors HideTheme here; a change takes effect only on Save.
    CheckBox4->setChecked(App::HideTheme());
    // The first company field takes the keyboard at once.
    EditField1[0]->setFocus();
}

void frmPrefs::paintEvent(QPaintEvent *event)
{
    QPainter g(this);
    // Painting runs inside framework::guarded, with Event_Paint called back by
    // DialogTheme::paintDialog.
    framework::guarded([&] { DialogTheme::paintDialog(g, this, [this](QPainter &p) { Event_Paint(p); }); });
}

void frmPrefs::Event_Paint(QPainter &g)
{
    if (App::HideTheme())
        return;
    // A missing picture draws nothing.
    DialogTheme::tileEdge(g, QStringLiteral("bTopCenter"), DialogTheme::Edge::Top, size());
}

bool frmPrefs::Event_KeyDown(int key)
{
    // Esc cancels without saving and Return saves and closes; both report the key as handled.
    if (key == Qt::Key_Escape) {
        BevelButton1_Action();
        return true;
    }
    if (key == Qt::Key_Return) {
        SaveAndClose();
        return true;
    }
    return false; // the keypad's Enter included
}

bool frmPrefs::EditField1_KeyDown(QLineEdit *field, int key)
{
    Q_UNUSED(field);
    return Event_KeyDown(key);
}

bool frmPrefs::txtOp1_KeyDown(int key) { return Event_KeyDown(key); }
bool frmPrefs::txtOp2_KeyDown(int key) { return Event_KeyDown(key); }
bool frmPrefs::txtOp3_KeyDown(int key) { return Event_KeyDown(key); }

bool frmPrefs::eventFilter(QObject *watched, QEvent *event)
{
    // The fields' key handlers act on Return and Esc and take the key, so one press saves
    // or closes once.
    if (event->type() == QEvent::KeyPress) {
        // Only key presses are examined; every other event goes on to QDialog.
        const int key = static_cast<QKeyEvent *>(event)->key();
        bool acted = false;
        framework::guarded([&] {
            // The opponent fields are tested first. Any other watched line edit goes through
            // EditField1_KeyDown, which ignores which field it is; all four paths end in
            // Event_KeyDown.
            if (watched == txtOp1)
                acted = txtOp1_KeyDown(key);
            else if (watched == txtOp2)
                acted = txtOp2_KeyDown(key);
            else if (watched == txtOp3)
                acted = txtOp3_KeyDown(key);
            else if (auto *f = qobject_cast<QLineEdit *>(watched))
                acted = EditField1_KeyDown(f, key);
        });
        // A key that is not acted on reaches the field as usual.
        if (acted)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrefs::keyPressEvent(QKeyEvent *event)
{
    bool acted = false;
    // A key that is not taken is ignored, so it goes to the parent instead of
    // QDialog::keyPressEvent.
    framework::guarded([&] { acted = Event_KeyDown(event->key()); });
    if (!acted)
        event->ignore(); // not QDialog's: its Esc and Enter would act a second way
}

void frmPrefs::closeEvent(QCloseEvent *event)
{
    // No close box: only the window's own buttons and keys close it.
    if (!closing) {
        // closing is set only by BevelButton1_Action and SaveAndClose, just before they end the
        // dialog; until then every close request is refused.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmPrefs::PushButton3_Action()
{
    // Only the fields change; nothing is saved until Save && Close.
    for (int i = 0; i < 10; ++i)
        EditField1[i]->setText(kDefaultCompanyNames[i]);
}

void frmPrefs::PushButton4_Action()
{
    // Only the fields change; nothing is saved until Save && Close.
    txtOp1->setText(QStringLiteral("Computer #1"));
    txtOp2->setText(QStringLiteral("Computer #2"));
    txtOp3->setText(QStringLiteral("Computer #3"));
}

void frmPrefs::BevelButton2_Action()
{
    SaveAndClose();
}

void frmPrefs::BevelButton1_Action()
{
    // Setting closing before reject() lets closeEvent pass the close through.
    closing = true;
    reject();
}

void frmPrefs::SaveAndClose()
{
    // Every value is written as typed, changed or not: nothing is trimmed or checked.
    for (qint64 n = 1; n <= 10; ++n) {
        // Company n is updated in memory and in INI section "Company" followed by n, for example
        // "Company3", under key "Name".
        Module1::gCompanies[n]->Name = EditField1[n - 1]->text();
        Module1::myINI->SetPreference(QStringLiteral("Company") + QString::number(n), QStringLiteral("Name"),
                                      EditField1[n - 1]->text());
    }
    // Check boxes are stored as "1" or "0".
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    Module1::myINI->SetPreference(QStringLiteral("Other"), QStringLiteral("UseTimeStamps"), flag(CheckBox1->isChecked()));
    Module1::UseTimeStamps = CheckBox1->isChecked();
    Module1::myINI->SetPreference(QStringLiteral("Other"), QStringLiteral("SaveHTMLLogs"), flag(CheckBox3->isChecked()));
    Module1::SaveLogsAsHTML = CheckBox3->isChecked();
    // The opponent names are written only to the INI file here, not to any in-memory value.
    Module1::myINI->SetPreference(QStringLiteral("Opponents"), QStringLiteral("Name1"), txtOp1->text());
    Module1::myINI->SetPreference(QStringLiteral("Opponents"), QStringLiteral("Name2"), txtOp2->text());
    Module1::myINI->SetPreference(QStringLiteral("Opponents"), QStringLiteral("Name3"), txtOp3->text());
    App::setHideTheme(CheckBox4->isChecked());
    // The human stock is redrawn only when a game is up and a game window exists.
    if (Module1::GameIsUp)
        if (Window1 *w = Window1::current())
            w->ShowHumanStock();
    // Set before accept(), for the same reason as in BevelButton1_Action.
    closing = true;
    accept();
}
