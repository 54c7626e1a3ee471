-- The request mix of the score server's load test: mostly the standing a game asks for at
-- start-up, some game-over submissions, over the players listed in ZELTO_BENCH_IDS (one
-- 48-character id a line).
--
-- wrk runs each thread's init before it starts the next thread, and the first threads send
-- requests meanwhile while its clock starts only once all have started: an init that took a second
-- a thread (a table of a million ids) counted seconds of requests in no time at all. The file is
-- read in one piece instead and an id cut out of it by its place, a few milliseconds a thread.
-- The request is written out by hand rather than with wrk.format: on a core of its own, wrk's
-- Lua is what limits the load it can make, and this is half the work per request.
local ids
local count
local lineLength = 49
local submitPercent = tonumber(os.getenv("ZELTO_BENCH_SUBMIT_PERCENT") or "10")
local threadNumber = 0
local tail

function setup(thread)
  threadNumber = threadNumber + 1
  thread:set("seed", threadNumber)
end

function init(args)
  local file = assert(io.open(os.getenv("ZELTO_BENCH_IDS"), "rb"))
  ids = file:read("*a")
  file:close()
  count = math.floor(#ids / lineLength)
  math.randomseed(seed)
  tail = " HTTP/1.1\r\nHost: " .. wrk.host .. ":" .. wrk.port .. "\r\n\r\n"
end

function request()
  local at = (math.random(count) - 1) * lineLength
  local id = ids:sub(at + 1, at + lineLength - 1)
  if math.random(100) <= submitPercent then
    return "GET /zelto/set_score.php?p=" .. id .. "&s=" .. math.random(0, 200000) .. "&at" .. tail
  end
  return "GET /zelto/set_score.php?p=" .. id .. "&at" .. tail
end
