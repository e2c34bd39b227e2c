-- step.lua: what every Ardour step shares; each step script loads it with
--   dofile (os.getenv ("ARDOUR_STEPS") .. "/step.lua")
-- run_step (PREFIX, STATUS_FILE, body): runs body (); body answers a reason
-- (a string) when it failed, a list of status lines when it succeeded with
-- something to tell, or nothing. The first status line ("PREFIX-OK ...",
-- "PREFIX-FAIL <reason>") is printed; all go to STATUS_FILE, since stdout
-- may be lost if the process dies later (in a plug-in's destructor, say).
-- Then the session is closed.

function run_step (prefix, status, body)
	local ok, result = pcall (body)
	local lines
	if not ok then
		lines = { prefix .. "-FAIL lua error (a C++ exception?): " .. tostring (result) }
	elseif type (result) == "string" then
		lines = { prefix .. "-FAIL " .. result }
	else
		lines = result or { prefix .. "-OK" }
	end
	print (lines[1])
	io.stdout:flush ()
	if status then
		local f = io.open (status, "w")
		if f then
			for _, l in ipairs (lines) do f:write (l .. "\n") end
			f:close ()
		end
	end
	-- Drop every Lua reference to session objects (routes, regions, plug-ins)
	-- BEFORE the session is deleted: a Route released by the garbage collector
	-- after close_session () touches the freed Session (seen with valgrind: it
	-- made about 1 run in 10 abort with "double free" / "invalid pointer").
	result = nil
	collectgarbage ()
	collectgarbage ()
	if Session then close_session () end
end
