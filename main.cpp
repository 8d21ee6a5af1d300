// SPDX-License-Identifier: GPL-3.0-or-later
// Velmora: start-up. A script run without a window (--headless) is this file's own: it needs Qt
// Core, Network and SerialPort and Lua, reads no remembered choice and no translation (unless
// --language asks for English) and opens the port as soon as it has read the script. Every
// other start (the window, the usage, the version, a refused argument) is the window's module,
// loaded here with the window's libraries, which a run without a window never loads.
#include "core/command_line.h"
#include "core/english_catalogue.h"
#include "core/send/line_ending.h"
#include "script/headless_run.h"
#include "serial/any_serial_port.h"
#include "serial/port_map.h"
#include "ui/start/window_program.h"

#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// A run without a window takes none of the window's remembered choices: CR and GB unless the
// command line says otherwise.
HeadlessOptions headlessOptions(const CommandLine& commandLine, int startPort) {
    HeadlessOptions options;
    options.scriptPath = commandLine.scriptPath;
    options.comPort = startPort != 0 ? startPort : kFirstComPort;
    options.settings = commandLine.settings.value_or(LineSettings{});
    options.quiet = commandLine.quiet;
    options.junitPath = commandLine.junitPath;
    options.timeoutSeconds = commandLine.timeoutSeconds;
    options.memoryMb = commandLine.scriptMemoryMb;
    const QByteArrayView ending = lineEndingByKey(commandLine.lineEnding).bytes;
    options.lineEnding = commandLine.lineEnding.isEmpty() || ending.isEmpty()
                             ? QByteArray("\r")
                             : ending.toByteArray();
    options.encoding = commandLine.encoding.value_or(TextEncoding::Gb);
    options.arguments = commandLine.scriptArguments;
    return options;
}

// The folder the program's file is in, as the kernel names it (never the arguments or the
// environment, which would let another module be loaded in the window's place).
std::string programFolder() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, size_t(length));
    return program.substr(0, program.rfind('/'));
}

// Loads the window's module, beside the program in a build tree, else in the program's library
// folder (VELMORA_MODULE_FOLDER, relative to the program's), and runs it.
int runWindowModule(int* argc, char** argv) {
    const std::string folder = programFolder();
    void* module = nullptr;
    std::string problem;
    for (const std::string& candidate :
         {folder + '/' + kWindowModuleName,
          folder + '/' + VELMORA_MODULE_FOLDER + '/' + kWindowModuleName}) {
        if (::access(candidate.c_str(), F_OK) != 0)
            continue;
        module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module)
            break;
        problem = ::dlerror();
    }
    const auto windowMain =
        module ? reinterpret_cast<WindowMain>(::dlsym(module, kWindowMainSymbol)) : nullptr;
    if (module && !windowMain)
        problem = ::dlerror();
    if (!windowMain) {
        std::fprintf(stderr, "velmora: cannot load the window's part (%s): %s\n", kWindowModuleName,
                     problem.empty() ? "not installed" : problem.c_str());
        return 1;
    }
    return windowMain(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = parseCommandLine(arguments);
    if (commandLine.action != CommandLine::Action::Run || !commandLine.headless)
        return runWindowModule(&argc, argv);

    // A run without a window reads none of the window's remembered choices, the language
    // included: its own lines are in English, and the reasons a script is given (a refused
    // setting) in Chinese unless --language en asks for them in English.
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    const QCoreApplication app(argc, argv);
    if (commandLine.language == QLatin1StringView("en"))
        QCoreApplication::installTranslator(englishCatalogue());
    // The device named as it is, as COM1, without looking through the devices present (which
    // takes longer than the whole open).
    int headlessPort = commandLine.comPort;
    if (!commandLine.devicePath.isEmpty()) {
        setComPortDevice(kFirstComPort, commandLine.devicePath);
        headlessPort = kFirstComPort;
    }
    AnySerialPort port;
    return runHeadless(headlessOptions(commandLine, headlessPort), port);
}
