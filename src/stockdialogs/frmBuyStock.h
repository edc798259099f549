// The "Buy Stock" dialog in which the local player buys up to three shares a turn.
// Until the dialog itself is built this is its placeholder window: it opens and closes.
#pragma once

#include <QDialog>

class frmBuyStock : public QDialog {
    Q_OBJECT
public:
    // Opens the dialog without making it modal (the Buy Stock button's way).
    static void Show();
    // The open dialog, or nullptr.
    static frmBuyStock *current();

    explicit frmBuyStock(QWidget *parent = nullptr);
};
