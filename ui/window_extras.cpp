// The status strip's window tasks: keep on top, close the program, the update page and
// the contact window.
#include "ui/controls/panel.h"
#include "ui/form1.h"
#include "ui/form2.h"

#include <QLabel>
#include <QUrl>

namespace {
const QUrl UpdatePage("https://github.com/velmora-terminal/velmora/releases");
} // namespace

// The caption names what the next click does: "OFF" while the windows stay on top.
void TForm1::FrontShowClick() {
    State.OnTop = State.OnTop ? 0 : 1;
    FrontShow->setCaption(State.OnTop ? "OFF" : "TOP");
    platform.setStayOnTop(*this, State.OnTop);
    if (Form2)
        platform.setStayOnTop(*Form2, State.OnTop);
}

// Closing the main window ends the program; nothing holds it back.
void TForm1::Close_UartClick() {
    close();
}

void TForm1::Label11Click() {
    platform.openUrl(UpdatePage);
}

// Shows the contact window in front, also when it is open already, with the maker line.
void TForm1::Label12Click() {
    if (!Form2)
        return;
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
    Form2->Label1->setText(Label10->text());
}
