/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The program's link adds this to the linker's own layout: the code of what is made only when
   it is used (the console, the plot, scripts, file transfers, profiles, ready commands, the
   dialogs, frame checks, the network port's protocols, the messages of a port that fails)
   goes into a section of its own after the rest of the code. The kernel maps a program's code
   in blocks of several pages around each page that runs; kept apart, none of this code is
   mapped, nor counted in the resident memory, until its feature is used. A file missing from
   the list only stays among the rest. */
SECTIONS
{
  .text.features :
  {
    *libvelmora_ui.a:console_*.cpp.o(.text .text.*)
    *libvelmora_ui.a:plot_curves.cpp.o(.text .text.*)
    *libvelmora_ui.a:plot_legend.cpp.o(.text .text.*)
    *libvelmora_ui.a:plot_readout.cpp.o(.text .text.*)
    *libvelmora_ui.a:plot_choices.cpp.o(.text .text.*)
    *libvelmora_ui.a:plot_export_progress.cpp.o(.text .text.*)
    *libvelmora_ui.a:command_editor.cpp.o(.text .text.*)
    *libvelmora_ui.a:quick_send_window.cpp.o(.text .text.*)
    *libvelmora_ui.a:highlight_dialog.cpp.o(.text .text.*)
    *libvelmora_ui.a:search_bar.cpp.o(.text .text.*)
    *libvelmora_ui.a:auto_log_dialog.cpp.o(.text .text.*)
    *libvelmora_ui.a:line_by_line_dialog.cpp.o(.text .text.*)
    *libvelmora_ui.a:script_log_window.cpp.o(.text .text.*)
    *libvelmora_script.a:headless_run.cpp.o(.text .text.*)
    *libvelmora_script.a:script_engine.cpp.o(.text .text.*)
    *libvelmora_script.a:script_channel.cpp.o(.text .text.*)
    *libvelmora_script.a:*_api.cpp.o(.text .text.*)
    *libvelmora_script.a:lua_values.cpp.o(.text .text.*)
    *libvelmora_core.a:profile_*.cpp.o(.text .text.*)
    *libvelmora_core.a:command_file.cpp.o(.text .text.*)
    *libvelmora_core.a:quick_command*.cpp.o(.text .text.*)
    *libvelmora_core.a:sequence_runner.cpp.o(.text .text.*)
    *libvelmora_core.a:crc_catalogue.cpp.o(.text .text.*)
    *libvelmora_core.a:modbus_rtu.cpp.o(.text .text.*)
    *libvelmora_core.a:modem_*.cpp.o(.text .text.*)
    *libvelmora_core.a:ymodem_header.cpp.o(.text .text.*)
    *libvelmora_core.a:transfer_files.cpp.o(.text .text.*)
    *libvelmora_core.a:test_report.cpp.o(.text .text.*)
    *libvelmora_core.a:script_*.cpp.o(.text .text.*)
    *libvelmora_core.a:plot_*.cpp.o(.text .text.*)
    *libvelmora_core.a:log_rotation.cpp.o(.text .text.*)
    *libvelmora_core.a:log_file_name.cpp.o(.text .text.*)
    *libvelmora_serial.a:open_failure.cpp.o(.text .text.*)
    *libvelmora_serial.a:com_port_*.cpp.o(.text .text.*)
    *libvelmora_serial.a:telnet_*.cpp.o(.text .text.*)
    *libvelmora_serial.a:network_input.cpp.o(.text .text.*)
    *libvelmora_session.a:command_run.cpp.o(.text .text.*)
  }
}
INSERT AFTER .text;
