// The seats' connections of the set-up window.
#include "framework/Failure.h"
#include "setup/frmMain.h"

framework::LineSocket &frmMain::TCPSocket1(qint64 index)
{
    if (index < 1 || index > 3 || !sockets[index])
        framework::raiseNilObject("TCPSocket1");
    return *sockets[index];
}
