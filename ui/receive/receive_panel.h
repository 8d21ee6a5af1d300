#pragma once

#include "core/receive/chunk_timing.h"
#include "core/receive/display_format.h"
#include "core/receive/receive_decoder.h"
#include "core/receive/received_chunk.h"
#include "core/text_encoding.h"
#include "core/tick_failure_filter.h"
#include "ui/platform.h"

#include <QObject>
#include <QTimer>
#include <deque>

class CheckBox;
class Panel;
class QEvent;
class QLabel;
class QPushButton;
class QMenu;
class QWidget;
class RadioButton;
class ReceiveLines;
class ReceiveRecording;
class ReceiveView;
class SerialPort;
class TextEncodingMenu;
class Timer;

// The receive area and its controls: the area's displayed lines and the pump that takes
// received bytes into them, stop and resume, clear, the display format, auto-clear and
// saving. It owns its widgets: the controls' panel (Panel3) inside the port column and the
// area (DISPLAY) inside the window.
class ReceivePanel : public QObject {
    Q_OBJECT
  public:
    // The pump reads what is waiting in chunks of at most this many bytes.
    static constexpr qint64 kChunkBytes = 4096;
    // While the display is stopped and a capture runs, the pump goes on taking bytes for the
    // capture and keeps up to this many for the display to show when it resumes.
    static constexpr qsizetype kHeldBytes = 4 * 1024 * 1024;

    ReceivePanel(QWidget& column, QWidget& window, SerialPort& port, Platform& platform,
                 QObject* parent = nullptr);
    ~ReceivePanel() override;

    // The start-up states: hex chosen for the formatted display, auto-clear on, the format
    // choices disabled, the area empty, text display.
    void start();
    // Follows the window's size: the controls stay at the bottom of the column, the area
    // takes the rest of the upper part.
    void fit(int windowWidth, int upperHeight);

    // Whether received bytes are shown ("停止显示" toggles it).
    [[nodiscard]] bool displayOn() const { return m_displayOn; }
    [[nodiscard]] DisplayFormat format() const { return m_decoder.format(); }
    // The encoding the text display reads received bytes in (right-click menu "文本编码").
    [[nodiscard]] TextEncoding textEncoding() const;

    // The extras that keep what arrives: capture, timestamps, frames.
    [[nodiscard]] ReceiveRecording& recording() { return *m_recording; }
    // The clock that times received bytes.
    void setClock(ChunkTiming::Clock clock);

  signals:
    // Bytes were read from the port: every byte once, in order, whether shown or not.
    void received(const ReceivedChunk& chunk);
    // The text display's encoding changed, or start() restored the remembered one.
    void textEncodingChanged(TextEncoding encoding);
    // "绘图…" was chosen in the area's right-click menu.
    void plotRequested();

  public slots:
    // Whether the port is wanted open: while it is not, the pump takes nothing.
    void setPortWanted(bool wanted);
    // The port announced bytes: a pass of the pump takes them at once, and Timer1 ticks until
    // none wait.
    void wake();

  protected:
    // Sets the captions again in the language the program switched to.
    bool event(QEvent* event) override;

  private:
    void buildControls(QWidget& column, QWidget& window);
    void wireEvents();
    // The area's right-click menu: the text encoding and the plot.
    void addMenuEntries(QMenu* menu);
    void setTextEncoding(TextEncoding encoding);
    void retranslate();
    // "停止显示" while the display runs, "继续显示" while it is stopped.
    void showStopCaption();

    // "停止显示" / "继续显示".
    void stopOrResume();
    // "格式显示": the formatted display with the radix chosen, or text.
    void followFormatting();
    // "Hex" / "Dec".
    void followRadix();
    [[nodiscard]] DisplayFormat chosenRadix() const;
    void clear();
    void save();
    void saveAs();
    // Opens the save dialog; on confirmation the dialog's file name is the chosen path, with
    // the default extension when the name had none. False when the user cancelled.
    [[nodiscard]] bool chooseFile();
    void writeFile();
    // Timer1: a pass of the pump.
    void onTick();
    // A pass of the pump: takes the waiting bytes into the area.
    void pump();
    // Whether the partner of a lead byte waits or arrives within a short wait.
    [[nodiscard]] bool partnerArrives();

    using Chunk = ReceivedChunk;
    // Reads waiting bytes, timed and handed to the capture.
    [[nodiscard]] Chunk readChunk();
    // The next bytes for the display: those held while it was stopped come first.
    [[nodiscard]] Chunk nextChunk();
    void show(ReceiveLines& lines, const Chunk& chunk);
    // The display is stopped but a capture runs: takes what waits, for the capture and to be
    // shown on resuming.
    void holdWaiting();

    SerialPort& m_port;
    Platform& m_platform;

    Panel* m_controls = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_caption = nullptr;
    CheckBox* m_autoClear = nullptr;
    CheckBox* m_formatted = nullptr;
    RadioButton* m_hex = nullptr;
    RadioButton* m_decimal = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveAs = nullptr;
    ReceiveView* m_view = nullptr;
    TextEncodingMenu* m_encodingMenu = nullptr;
    ReceiveRecording* m_recording = nullptr;
    Timer* m_timer = nullptr;
    // A pass of the pump due at once after the port announced bytes. A timer rather than a
    // queued call: the event loop delivers posted events before it lets the port take what the
    // system announced, and a pass there could take those bytes first, which the port would
    // then take for a device that went away.
    QTimer m_prompt;

    bool m_displayOn = true;
    bool m_portWanted = true;
    ReceiveDecoder m_decoder;
    // Bytes taken while the display was stopped, oldest first, and how many.
    std::deque<Chunk> m_held;
    qsizetype m_heldBytes = 0;
    // Bytes still waited at the port after the last read.
    bool m_backlog = false;
    // A serial failure that repeats on every pump tick is shown once.
    TickFailureFilter m_failures;
    FileDialogState m_saveDialog{"Text File(*.txt)|*.txt", "txt", "RXData"};
    // Save asks for a name only until one was chosen.
    bool m_saveNamed = false;
};
