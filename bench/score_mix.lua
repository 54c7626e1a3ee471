-- The request mix of the score server's load test: mostly the standing a game asks for at
-- start-up, some game-over submissions, over the players listed in ZELTO_BENCH_IDS.
-- The request is written out by hand rather than with wrk.format: on a core of its own, wrk's
-- Lua is what limits the load it can make, and this is half the work per request.
local ids = {}
local submitPercent = tonumber(os.getenv("ZELTO_BENCH_SUBMIT_PERCENT") or "10")
local threadNumber = 0
local tail

function setup(thread)
  threadNumber = threadNumber + 1
  thread:set("seed", threadNumber)
end

function init(args)
  for line in io.lines(os.getenv("ZELTO_BENCH_IDS")) do ids[#ids + 1] = line end
  math.randomseed(seed)
  tail = " HTTP/1.1\r\nHost: " .. wrk.host .. ":" .. wrk.port .. "\r\n\r\n"
end

function request()
  local id = ids[math.random(#ids)]
  if math.random(100) <= submitPercent then
    return "GET /zelto/set_score.php?p=" .. id .. "&s=" .. math.random(0, 200000) .. "&at" .. tail
  end
  return "GET /zelto/set_score.php?p=" .. id .. "&at" .. tail
end
