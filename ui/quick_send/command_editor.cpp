// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/quick_send/command_editor.h"

#include "core/send/line_ending.h"
#include "ui/controls/ok_cancel_buttons.h"
#include "ui/platform/platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shows one quick command for editing and turns what the widgets hold back into a QuickCommand.
// The constructor fills the widgets from the given command; from then on they are the only copy of
// the edit, and command() reads them afresh. Each step is a table row whose kind, milliseconds and
// regex cells are widgets found by column, while its text is a plain item. The kind boxes carry no
// data of their own: their index is looked up in the arrays below, so captions and arrays must
// keep the same order. OK passes the command through commandProblem and either shows the problem
// or emits commandAccepted and closes.
enum Column { KindColumn, TextColumn, MsColumn, RegexColumn, ColumnCount };

// The kinds of step in the order of the kind box.
constexpr CommandStep::Kind kKinds[] = {CommandStep::Kind::Send, CommandStep::Kind::Wait,
                                        CommandStep::Kind::WaitFor};

// A new wait, and a new pattern wait's timeout.
constexpr int kDefaultWaitMs = 1000;

// The kinds of command in the order of the kind box and of the pages.
constexpr QuickCommand::Kind kCommandKinds[] = {QuickCommand::Kind::Steps,
                                                QuickCommand::Kind::Script};

} // namespace

// The command is read only while the box is built; no reference to it is kept, so the caller's
// object may change or go away while the box is open.
CommandEditor::CommandEditor(const QuickCommand& command, Platform& platform, QWidget* parent)
    : QDialog(parent), m_platform(platform) {
    setObjectName("QuickCommandEditor");
    setWindowTitle(tr("编辑命令"));
    // The box deletes itself on closing, by OK or by cancel. It must therefore be created with
    // new, and its result taken from the signal, not read from the box afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    m_name = new QLineEdit(command.name, this);
    m_name->setObjectName("commandName");
    m_name->setAccessibleName(tr("名称"));
    // QLineEdit also cuts the text it already holds to this limit, so a longer name given to the
    // box is shortened here.
    m_name->setMaxLength(QuickCommand::kMaxNameLength);

    m_kind = new QComboBox(this);
    m_kind->setObjectName("commandKind");
    m_kind->setAccessibleName(tr("类型"));
    // The index chosen here selects both the entry of kCommandKinds and the page of m_pages, so a
    // new kind needs its place in all three.
    m_kind->addItems({tr("发送步骤"), tr("Lua 脚本")});
    m_script = new QPlainTextEdit(command.script, this);
    m_script->setObjectName("commandScript");
    m_script->setAccessibleName(tr("脚本"));
    m_script->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_script->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    m_steps = new QTableWidget(0, ColumnCount, this);
    m_steps->setObjectName("commandSteps");
    m_steps->setAccessibleName(tr("步骤"));
    m_steps->setHorizontalHeaderLabels({tr("步骤"), tr("内容"), tr("毫秒"), tr("正则")});
    // The kind column is as wide as its longest caption ("等待回应" / "Wait for answer").
    m_steps->horizontalHeader()->setSectionResizeMode(KindColumn, QHeaderView::ResizeToContents);
    m_steps->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_steps->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_steps->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const CommandStep& step : command.steps)
        addStepRow(step);
    auto* addStep = new QPushButton(tr("添加步骤"), this);
    addStep->setObjectName("addStep");
    auto* removeStep = new QPushButton(tr("删除步骤"), this);
    removeStep->setObjectName("removeStep");
    connect(addStep, &QPushButton::clicked, this, [this] {
        // A default step goes to the end. Making it current lets the user type its text at once,
        // and makes it the row that the remove button takes: with three rows before, the new one
        // is row 3.
        addStepRow({});
        m_steps->setCurrentCell(m_steps->rowCount() - 1, TextColumn);
    });
    connect(removeStep, &QPushButton::clicked, this, &CommandEditor::removeCurrentStep);

    m_lineEnding = new QComboBox(this);
    m_lineEnding->setObjectName("commandLineEnding");
    m_lineEnding->setAccessibleName(tr("行尾"));
    // The key travels as item data beside the translated caption, so what command() stores does
    // not depend on the language.
    for (const LineEnding& ending : lineEndings())
        m_lineEnding->addItem(QCoreApplication::translate("LineEnding", ending.name),
                              QLatin1StringView(ending.key));
    // findData gives -1 for a key that is not listed; the box then falls back to the first ending,
    // and OK stores that one.
    m_lineEnding->setCurrentIndex(std::max(0, m_lineEnding->findData(command.lineEnding)));
    m_hex = new QCheckBox(tr("十六进制发送"), this);
    m_hex->setObjectName("commandHex");
    m_hex->setChecked(command.hex);
    // The send area's checksum, the everyday ones, or any other typed by name or parameters.
    m_checksum = new QComboBox(this);
    m_checksum->setObjectName("commandChecksum");
    m_checksum->setAccessibleName(tr("校验"));
    m_checksum->setEditable(true);
    // Without this, Enter in the edit field would add the typed text to the list as an item with
    // no key.
    m_checksum->setInsertPolicy(QComboBox::NoInsert);
    m_checksum->addItem(tr("同发送区"), QString());
    for (const ChecksumChoice& choice : checksumChoices())
        m_checksum->addItem(QCoreApplication::translate("Checksum", choice.label),
                            QLatin1StringView(choice.key));
    // A checksum outside the everyday list gets an entry of its own, with its key as the caption.
    // The lookup that follows therefore finds a row for whatever the command holds.
    if (m_checksum->findData(command.checksum) < 0)
        m_checksum->addItem(command.checksum, command.checksum);
    m_checksum->setCurrentIndex(m_checksum->findData(command.checksum));
    m_checksumTurnedRound =
        new QCheckBox(QCoreApplication::translate("ChecksumMenu", "高低字节互换"), this);
    m_checksumTurnedRound->setObjectName("commandChecksumTurnedRound");
    m_checksumTurnedRound->setChecked(command.checksumTurnedRound);
    // Turning round belongs to a checksum of the command's own.
    const auto followChecksum = [this] {
        m_checksumTurnedRound->setEnabled(!chosenChecksum().isEmpty());
    };
    // The text signal covers typing as well as choosing from the list; an index signal would miss
    // typed names.
    connect(m_checksum, &QComboBox::currentTextChanged, this, followChecksum);
    // The index was set before the connection was made, so the starting state needs this call.
    followChecksum();
    m_repeat = new QSpinBox(this);
    m_repeat->setObjectName("commandRepeat");
    m_repeat->setAccessibleName(tr("重复周期"));
    m_repeat->setRange(0, QuickCommand::kMaxRepeatMs);
    // Shown in place of the number at the minimum, 0, which stands for a command that does not
    // repeat.
    m_repeat->setSpecialValueText(tr("不重复"));
    m_repeat->setSuffix(tr(" 毫秒"));
    m_repeat->setValue(command.repeatMs);

    auto* stepButtons = new QHBoxLayout;
    stepButtons->addWidget(addStep);
    stepButtons->addWidget(removeStep);
    stepButtons->addStretch();
    auto* form = new QFormLayout;
    form->addRow(tr("行尾:"), m_lineEnding);
    form->addRow(QString(), m_hex);
    form->addRow(tr("校验:"), m_checksum);
    form->addRow(QString(), m_checksumTurnedRound);
    form->addRow(tr("重复周期:"), m_repeat);
    QDialogButtonBox* buttons = okCancelButtons(this, QStringLiteral("commandOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CommandEditor::onOkClicked);
    // Cancelling closes the box without commandAccepted, so the edit is dropped.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The steps with their send rules on one page, the script on the other.
    auto* stepsPage = new QWidget(this);
    auto* stepsLayout = new QVBoxLayout(stepsPage);
    stepsLayout->setContentsMargins(0, 0, 0, 0);
    stepsLayout->addLayout(form);
    stepsLayout->addWidget(
        new QLabel(tr("步骤 (依次执行; 等待回应: 收到的文字含有内容, 或匹配正则表达式):"), this));
    // The steps take the room the box gets.
    stepsLayout->addWidget(m_steps, 1);
    stepsLayout->addLayout(stepButtons);
    auto* scriptPage = new QWidget(this);
    auto* scriptLayout = new QVBoxLayout(scriptPage);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    scriptLayout->addWidget(new QLabel(
        tr("脚本 (Lua, 如 \"运行脚本…\" 一样在本窗口的端口上运行, 日志在脚本窗口中):"), this));
    scriptLayout->addWidget(m_script, 1);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(stepsPage);
    m_pages->addWidget(scriptPage);
    // Connected before the index is set below. A script command moves the index from 0 to 1 and
    // the page follows; a steps command leaves it at 0, which sends no signal, but the stack
    // already shows its first page.
    connect(m_kind, &QComboBox::currentIndexChanged, m_pages, &QStackedWidget::setCurrentIndex);
    m_kind->setCurrentIndex(
        int(std::find(std::begin(kCommandKinds), std::end(kCommandKinds), command.kind) -
            std::begin(kCommandKinds)));

    auto* top = new QFormLayout;
    top->addRow(tr("名称:"), m_name);
    top->addRow(tr("类型:"), m_kind);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buttons);
    resize(640, 600);
}

// Appends one row and fills its four cells. The kind box is connected only after its index is set,
// so showStepKind does not run while the other cells are still missing.
void CommandEditor::addStepRow(const CommandStep& step) {
    const int row = m_steps->rowCount();
    m_steps->insertRow(row);
    auto* kind = new QComboBox(m_steps);
    kind->addItems({tr("发送"), tr("等待"), tr("等待回应")});
    kind->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    kind->setAccessibleName(tr("步骤 %1 类型").arg(row + 1));
    // The position in kKinds is the index in the box: Wait is at 1, so the second caption is
    // shown.
    kind->setCurrentIndex(
        int(std::find(std::begin(kKinds), std::end(kKinds), step.kind) - std::begin(kKinds)));
    m_steps->setCellWidget(row, KindColumn, kind);
    m_steps->setItem(row, TextColumn, new QTableWidgetItem(step.text));
    auto* ms = new QSpinBox(m_steps);
    ms->setRange(QuickCommand::kMinMs, QuickCommand::kMaxWaitMs);
    // A step with no time of its own, such as one with ms 0, shows 1000, so that turning it into a
    // wait starts from a usable value. Other values are held to the range set above.
    ms->setValue(step.ms > 0 ? step.ms : kDefaultWaitMs);
    ms->setAccessibleName(tr("步骤 %1 毫秒").arg(row + 1));
    m_steps->setCellWidget(row, MsColumn, ms);
    auto* regex = new QCheckBox(m_steps);
    regex->setChecked(step.regex);
    regex->setAccessibleName(tr("步骤 %1 正则表达式").arg(row + 1));
    m_steps->setCellWidget(row, RegexColumn, regex);
    // The row is looked up by its widget each time, because removing a row shifts those below it:
    // after row 0 is removed, the box made for row 2 sits in row 1, and a captured number would
    // address the wrong step.
    connect(kind, &QComboBox::currentIndexChanged, this, [this, kind] {
        for (int r = 0; r < m_steps->rowCount(); ++r)
            if (m_steps->cellWidget(r, KindColumn) == kind)
                showStepKind(r);
    });
    // Reads the kind cell and changes the other three, so it comes after all of them are in place.
    showStepKind(row);
}

// Send leaves only the text usable, Wait only the milliseconds, and WaitFor all three.
void CommandEditor::showStepKind(int row) {
    const auto kind =
        kKinds[static_cast<QComboBox*>(m_steps->cellWidget(row, KindColumn))->currentIndex()];
    m_steps->cellWidget(row, MsColumn)->setEnabled(kind != CommandStep::Kind::Send);
    m_steps->cellWidget(row, RegexColumn)->setEnabled(kind == CommandStep::Kind::WaitFor);
    QTableWidgetItem* text = m_steps->item(row, TextColumn);
    const Qt::ItemFlags flags = text->flags();
    // Only the enabled flag changes; the item's other flags and its text stay. Switching a step to
    // Wait and back brings its text back, though command() leaves it out while the kind is Wait.
    text->setFlags(kind == CommandStep::Kind::Wait ? flags & ~Qt::ItemIsEnabled
                                                   : flags | Qt::ItemIsEnabled);
}

void CommandEditor::removeCurrentStep() {
    const int row = m_steps->currentRow();
    // The current row is -1 when the table is empty or no cell is current.
    if (row >= 0)
        m_steps->removeRow(row);
}

// Reads the widgets without checking them, so the result may be a command that cannot be kept;
// onOkClicked does the checking.
QuickCommand CommandEditor::command() const {
    QuickCommand command;
    command.name = m_name->text();
    // A script keeps nothing of the steps page: its steps and send rules stay the defaults.
    if (kCommandKinds[m_kind->currentIndex()] == QuickCommand::Kind::Script) {
        command.kind = QuickCommand::Kind::Script;
        command.script = m_script->toPlainText();
        return command;
    }
    // Drops whatever steps a default QuickCommand starts with, so that the list matches the table
    // row for row. An empty table gives an empty list.
    command.steps.clear();
    for (int row = 0; row < m_steps->rowCount(); ++row) {
        CommandStep step;
        step.kind =
            kKinds[static_cast<QComboBox*>(m_steps->cellWidget(row, KindColumn))->currentIndex()];
        // Cells that mean nothing for the kind are not read, and their fields keep the defaults. A
        // row with "AT" and 500 gives only the text as Send, only the 500 as Wait, and both as
        // WaitFor.
        if (step.kind != CommandStep::Kind::Wait)
            step.text = m_steps->item(row, TextColumn)->text();
        if (step.kind != CommandStep::Kind::Send)
            step.ms = static_cast<QSpinBox*>(m_steps->cellWidget(row, MsColumn))->value();
        step.regex = step.kind == CommandStep::Kind::WaitFor &&
                     static_cast<QCheckBox*>(m_steps->cellWidget(row, RegexColumn))->isChecked();
        command.steps.append(step);
    }
    command.lineEnding = m_lineEnding->currentData().toString();
    command.hex = m_hex->isChecked();
    command.checksum = chosenChecksum();
    // A box ticked and then disabled keeps its tick, so the tick counts only with a checksum of
    // the command's own.
    command.checksumTurnedRound = !command.checksum.isEmpty() && m_checksumTurnedRound->isChecked();
    command.repeatMs = m_repeat->value();
    return command;
}

// Works from the text, not the current index: in an editable box the index can stay on the last
// chosen entry while something else is typed. Text equal to a caption gives that entry's key;
// other text goes to parseChecksum.
QString CommandEditor::chosenChecksum() const {
    const QString text = m_checksum->currentText().trimmed();
    const int listed = m_checksum->findText(text);
    if (listed >= 0)
        return m_checksum->itemData(listed).toString();
    // A name or parameters typed are kept as the checksum's key; text that names none is kept
    // as typed, for the message that refuses it.
    const ChecksumVerdict typed = parseChecksum(text);
    return typed.checksum ? typed.checksum->key() : text;
}

void CommandEditor::onOkClicked() {
    const QuickCommand edited = command();
    // An empty string means the command can be kept. Otherwise the return leaves the box open with
    // the edit untouched.
    if (const QString problem = commandProblem(edited); !problem.isEmpty()) {
        m_platform.messageBox(problem, tr("命令有误"));
        return;
    }
    // Emitted before accept(), which closes the box and so leads to its deletion.
    emit commandAccepted(edited);
    accept();
}
