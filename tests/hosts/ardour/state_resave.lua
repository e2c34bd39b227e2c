-- state_resave.lua: run by ardour7-lua (luasession).
--   ardour7-lua state_resave.lua SESSION_DIR SNAPSHOT STATUS_FILE
-- Reopens the session in a new process (a new plug-in instance, restored by
-- Ardour) and saves it again as SNAPSHOT without touching anything, so the
-- snapshot shows what the reopened instance holds: its chunk and, in the
-- chunk's program attribute, its current program.
-- STATUS_FILE: "RESAVE-OK" or "RESAVE-FAIL <reason>".

dofile (os.getenv ("ARDOUR_STEPS") .. "/step.lua")

local dir, snapshot, status = arg[1], arg[2], arg[3]


function run ()
	if not (dir and snapshot and status) then return "usage: state_resave.lua DIR SNAPSHOT STATUS" end
	local s = load_session (dir, "render")
	if not s then return "load_session failed (see messages above)" end
	if Session:route_by_name ("Synth"):nth_plugin (0):isnil () then return "instrument missing after load" end
	Session:save_state (snapshot, false, false, false, false, false)
	return nil
end

run_step ("RESAVE", status, run)
