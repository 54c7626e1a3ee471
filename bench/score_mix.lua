-- The request mix of the score server's load test: mostly the standing a game asks for at
-- start-up, some game-over submissions, over the players listed in ZELTO_BENCH_IDS.
local ids = {}
local submitPercent = tonumber(os.getenv("ZELTO_BENCH_SUBMIT_PERCENT") or "10")
local threadNumber = 0

function setup(thread)
  threadNumber = threadNumber + 1
  thread:set("seed", threadNumber)
end

function init(args)
  for line in io.lines(os.getenv("ZELTO_BENCH_IDS")) do ids[#ids + 1] = line end
  math.randomseed(seed)
end

function request()
  local id = ids[math.random(#ids)]
  if math.random(100) <= submitPercent then
    return wrk.format("GET", "/zelto/set_score.php?p=" .. id .. "&s=" .. math.random(0, 200000) .. "&at")
  end
  return wrk.format("GET", "/zelto/set_score.php?p=" .. id .. "&at")
end
