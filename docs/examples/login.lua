-- Logs into a board's console, runs a command and checks its answer.
--   velmora --headless --script login.lua --port /dev/ttyUSB0 --settings 115200,N,8,1 \
--       --junit report.xml -- USER COMMAND ANSWER [PASSWORD]
local user, command, answer, password =
    arg[1] or "root", arg[2] or "uname -s", arg[3] or "Linux", arg[4]

test("login", function()
    port.sendline("") -- wake the console up
    local m = port.expect({"login: $", "Password: $", "[#$] $"}, 10000)
    check(m, "the console answers")
    if m.index == 1 then
        port.sendline(user)
        m = port.expect({"Password: $", "[#$] $"}, 10000)
        check(m, "asked for the password or logged in")
        m.index = m.index + 1
    end
    if m.index == 2 then
        check(password, "a password given")
        port.sendline(password)
        m = port.expect("[#$] $", 10000)
    end
    check(m, "a shell prompt")
end)

test("command", function()
    port.sendline(command)
    check(port.expect("^" .. answer .. "$", 5000), "the answer is " .. answer)
end)
