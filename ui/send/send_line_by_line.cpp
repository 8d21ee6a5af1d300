// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/send/send_line_by_line.h"

#include "ui/platform/guard.h"
#include "ui/send/line_by_line_dialog.h"

SendLineByLine::SendLineByLine(Session& session, Platform& platform, QWidget& dialogParent,
                               QObject* parent)
    : QObject(parent), m_platform(platform), m_dialogParent(dialogParent),
      m_choices(LineByLineChoices::load()), m_run(session) {
    // A pacing remembered from a later version that this one cannot use is off.
    if (!m_choices.pacing.problem().isEmpty())
        m_choices.pacing.on = false;
    connect(&m_run, &LineSend::bytesSent, this, &SendLineByLine::bytesSent);
    connect(
        &m_run, &LineSend::timedOut, this,
        [this](const QString& message) {
            runGuarded(
                m_platform, [&] { m_platform.messageBox(message, tr("逐行发送")); });
        });
    connect(&m_run, &LineSend::failed, this, [this](const QString& message) {
        runGuarded(m_platform, [&] {
            m_platform.messageBox(tr("逐行发送已停止: %1").arg(message), tr("逐行发送"));
        });
    });
}

void SendLineByLine::start(QList<LinePacer::Line> lines) {
    // A run under way is stopped first, so the lines it has not sent yet are dropped rather than
    // queued before the new ones.
    m_run.stop();
    m_run.start(std::move(lines), m_choices.pacing);
}

void SendLineByLine::edit() {
    // A new box is made each time, filled from the current choices, and deletes itself on closing.
    // Cancelling emits no pacingAccepted, so the choices stay as they were.
    auto* dialog = new LineByLineDialog(m_choices.pacing, m_platform, &m_dialogParent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &LineByLineDialog::pacingAccepted, this,
            [this](const LinePacing& pacing) { runGuarded(m_platform, [&] { apply(pacing); }); });
    // open() returns at once; the answer comes later through the connection above, which is why
    // that must be made first.
    dialog->open();
}

// The new pacing is in place before changed() goes out, so a receiver that asks isOn() gets the
// new answer. Only switching off ends a run here; other edits leave it going.
void SendLineByLine::apply(const LinePacing& pacing) {
    m_choices.pacing = pacing;
    m_choices.save();
    if (!pacing.on)
        m_run.stop();
    emit changed(pacing.on);
}
