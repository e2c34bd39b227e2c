-- state_edit.lua: run by ardour7-lua (luasession).
--   ardour7-lua state_edit.lua SESSION_DIR STATUS_FILE
-- Loads the session made by build.lua and edits the instrument the way a
-- musician does: select a program through Ardour's preset interface (URI
-- "VST:<id>:<nnnn>": effBeginSetProgram / effSetProgram / effEndSetProgram),
-- then move parameters through the plug-in insert (setParameter). Programs
-- 0..11 all get their own sound (the same edits as song_tools.py sheet);
-- program 3 is edited last, so it is current at the save. Then
-- Session:save_state and close. STATUS_FILE: "EDIT-OK" or "EDIT-FAIL <reason>".

dofile (os.getenv ("ARDOUR_STEPS") .. "/step.lua")

local dir, status = arg[1], arg[2]
local current = 3


function edits_for (k)
	if k == 3 then return { { 0, 0.5 }, { 13, 0.2 } } end
	if k == 0 then return { { 0, 0.25 }, { 13, 0.8 } } end
	return { { 13, 0.61 + 0.03 * k } }
end

function run ()
	if not (dir and status) then return "usage: state_edit.lua DIR STATUS" end
	local s = load_session (dir, "render")
	if not s then return "load_session failed (see messages above)" end
	local route = Session:route_by_name ("Synth")
	if route:isnil () then return "track 'Synth' missing" end
	local pi = route:nth_plugin (0)
	if pi:isnil () then return "instrument missing" end
	local ins = pi:to_insert ()
	local plugin = ins:plugin (0)
	local uid = tonumber (plugin:unique_id ())

	for k = 0, 11 do
		local program = (k == 11) and current or (k >= current and k + 1 or k)
		local rec = plugin:preset_by_uri (string.format ("VST:%d:%04d", uid, program))
		if not rec or not rec.valid then error ("no VST program " .. program .. " in Ardour's preset list") end
		if not plugin:load_preset (rec) then error ("load_preset failed for program " .. program) end
		for _, e in ipairs (edits_for (program)) do
			if not ARDOUR.LuaAPI.set_plugin_insert_param (ins, e[1], e[2]) then
				error ("set_plugin_insert_param " .. e[1] .. " = " .. e[2] .. " refused")
			end
		end
	end
	print ("edited programs 0..11; current program at save: " .. current)
	Session:save_state ("", false, false, false, false, false)
	return nil
end

run_step ("EDIT", status, run)
