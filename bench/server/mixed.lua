-- A mixed load on fizzserver for wrk, as players make it: catalogue reads, level downloads,
-- votes, the older paged list and uploads through the upload page, a few of them meant to
-- be refused. Used by bench/server/mixed_load.sh; on its own:
--   wrk -t2 -c32 -d60s -s bench/server/mixed.lua http://127.0.0.1:PORT/ -- LEVELS
-- LEVELS is the number of "Bench Level N" levels the storage was filled with (10000).
--
-- wrk calls response() without saying which request it answers, so every answer is known
-- by its status and body: a level file, "Vote counted", the catalogue's lines, a page of
-- the paged list, an upload's stored page naming one of our own titles, or one of the two
-- refusals asked for (a taken name: 409, a difficulty outside 1..10: 400). Anything else
-- is an error and is counted by status. done() prints the counts per kind and a last line
-- "mixed: ok" or "mixed: FAIL ...".

-- Percent of requests per kind; an upload is refused on purpose in 1 of kRefusedEvery.
local kMix = { {"catalogue", 20}, {"download", 50}, {"vote", 20}, {"paged", 5}, {"upload", 5} }
local kRefusedEvery = 5
local kKinds = {"catalogue", "download", "vote", "paged", "upload stored", "upload name taken",
                "upload bad difficulty"}

-- The map every upload sends: a spout, a button and a goal box, wired.
local kLevel = "$&!#info$&!name#Mixed$&!author#Mixed$&!difficulty#3$&!maxb#40$&!#plat"
  .. "$&!0:-1:0:0:10:100:0:0:0:0:0:spout:10:0:0:30:30:False::False::0:False:"
  .. "$&!1:-1:-220:460:30:10:280:360:0:0:0:button:90:280:360:0:0:False::False::0:False:"
  .. "$&!2:-1:320:410:10:100:270:400:0:0:12:logicbox:10:270:400:30:0:False:*goal*^False:False::0:False:"
  .. "$&!#wire$&!0:False:1:##WIRE##0,0,290,400,2,##WIRE##0,1,350,400,1,\r\n"
local kBoundary = "fizzmixedload7e1c"
local kSorts = {"recent", "rated", "upcoming"}
local kFilters = {"", "_easy", "_medium", "_hard"}

local threads = {}
local nextThread = 1

function setup(thread)
  thread:set("threadNumber", nextThread)
  nextThread = nextThread + 1
  table.insert(threads, thread)
end

-- Per thread (each has its own Lua state):
levels = 10000
sent = {}       -- requests written, by kind ("upload" covers all three upload kinds)
answered = {}   -- answers recognised, by kind
unexpected = {} -- other answers, by status
uploads = 0

function init(args)
  levels = tonumber(args[1] or "") or levels
  math.randomseed(threadNumber * 7919 + os.time())
  for _, m in ipairs(kMix) do sent[m[1]] = 0 end
  for _, k in ipairs(kKinds) do answered[k] = 0 end
end

local function multipart(title, difficulty)
  local parts = {}
  for _, field in ipairs({{"title", title}, {"author", "Mixed Load"}, {"difficulty", difficulty}}) do
    parts[#parts + 1] = "--" .. kBoundary .. "\r\nContent-Disposition: form-data; name=\"" .. field[1]
      .. "\"\r\n\r\n" .. field[2] .. "\r\n"
  end
  parts[#parts + 1] = "--" .. kBoundary .. "\r\nContent-Disposition: form-data; name=\"level\"; "
    .. "filename=\"level.physm\"\r\nContent-Type: application/octet-stream\r\n\r\n" .. kLevel .. "\r\n"
  parts[#parts + 1] = "--" .. kBoundary .. "--\r\n"
  return table.concat(parts)
end

local function uploadRequest()
  uploads = uploads + 1
  local title, difficulty
  if uploads % kRefusedEvery == 0 then
    if (uploads / kRefusedEvery) % 2 == 0 then
      -- A filled level's name in other letter case: taken all the same.
      title, difficulty = "bench LEVEL " .. math.random(levels), "4"
    else
      title, difficulty = "Mixed " .. threadNumber .. " " .. uploads, "11"
    end
  else
    -- Unique per thread and upload: stored.
    title, difficulty = "Mixed " .. threadNumber .. " " .. uploads, tostring(1 + uploads % 10)
  end
  return wrk.format("POST", "/fizzup/upload.html",
                    {["Content-Type"] = "multipart/form-data; boundary=" .. kBoundary},
                    multipart(title, difficulty))
end

function request()
  local roll = math.random(100)
  local kind
  for _, m in ipairs(kMix) do
    roll = roll - m[2]
    if roll <= 0 then kind = m[1]; break end
  end
  kind = kind or "download"
  sent[kind] = sent[kind] + 1
  if kind == "catalogue" then
    return wrk.format("GET", "/fizzup/index.php")
  elseif kind == "download" then
    return wrk.format("GET", "/fizzup/upload/Bench%20Level%20" .. math.random(levels) .. ".physm")
  elseif kind == "vote" then
    return wrk.format("GET", "/fizzup/incr.php?id=" .. math.random(levels) .. "&v=" .. math.random(5)
                      .. "&h=" .. math.random(3))
  elseif kind == "paged" then
    local filter = math.random(4)
    if math.random(5) == 1 then
      return wrk.format("GET", "/fizzlevels/recent" .. kFilters[filter] .. ".txt")
    end
    -- A page that is full at any outcome of the votes: at least half the levels are still
    -- "upcoming" (fewer than three fun votes) and each difficulty holds far more than a
    -- twentieth of them.
    local pages = math.max(math.floor(levels / (filter == 1 and 20 or 200)), 1)
    return wrk.format("GET", "/fizzlevels/" .. kSorts[math.random(3)] .. "_" .. math.random(0, pages - 1)
                      .. kFilters[filter] .. ".txt")
  end
  return uploadRequest()
end

local function kindOf(status, body)
  local head = body:sub(1, 160)
  if status == 200 then
    if head:find("^%$&!#info") then return "download" end
    if head == "Vote counted\n" then return "vote" end
    if head:find("^%d+ : [^\r\n]* : [^\r\n]*<br>\r\n") then return "catalogue" end
    if head:find("^%d+$") or head:find("^[%d.]+_%d+_%d%d%d%d%-%d%d%-%d%d_[^^]*%.physm%^") then return "paged" end
    if head:find("<title>Level uploaded</title>", 1, true) and body:find("&ldquo;Mixed %d+ %d+&rdquo;") then
      return "upload stored"
    end
  elseif head:find("<title>Upload refused</title>", 1, true) then
    if status == 409 and body:find("a level named &quot;bench LEVEL %d+&quot; is already in the catalogue") then
      return "upload name taken"
    end
    if status == 400 and body:find("the difficulty must be a whole number from 1 to 10", 1, true) then
      return "upload bad difficulty"
    end
  end
  return nil
end

function response(status, headers, body)
  local kind = kindOf(status, body)
  if kind then
    answered[kind] = answered[kind] + 1
  else
    local key = tostring(status)
    unexpected[key] = (unexpected[key] or 0) + 1
    if not firstUnexpected then
      firstUnexpected = key .. " " .. body:sub(1, 120):gsub("[^%g ]", "?")
    end
  end
end

function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local total = { sent = {}, answered = {}, unexpected = {} }
  local first
  for _, t in ipairs(threads) do
    for which, into in pairs(total) do
      for k, v in pairs(t:get(which)) do into[k] = (into[k] or 0) + v end
    end
    first = first or t:get("firstUnexpected")
  end
  local failures = {}
  print(string.format("%-22s %9s %9s %10s", "kind", "sent", "answered", "answers/s"))
  for _, m in ipairs(kMix) do
    local kind = m[1]
    local got = 0
    if kind == "upload" then
      for _, k in ipairs(kKinds) do
        if k:find("^upload ") then
          got = got + total.answered[k]
        end
      end
    else
      got = total.answered[kind]
    end
    print(string.format("%-22s %9d %9d %10.1f", kind, total.sent[kind], got, got / seconds))
    if kind == "upload" then
      for _, k in ipairs(kKinds) do
        if k:find("^upload ") then
          print(string.format("  %-20s %9s %9d %10.1f", k:sub(8), "", total.answered[k], total.answered[k] / seconds))
        end
      end
    end
  end
  local bad = 0
  for status, n in pairs(total.unexpected) do
    print(string.format("unexpected status %s: %d", status, n))
    bad = bad + n
  end
  if bad > 0 then
    failures[#failures + 1] = bad .. " unexpected answers (first: " .. first .. ")"
  end
  local e = summary.errors
  local socketErrors = e.connect + e.read + e.write + e.timeout
  print(string.format("socket errors: connect %d, read %d, write %d, timeout %d",
                      e.connect, e.read, e.write, e.timeout))
  if socketErrors > 0 then failures[#failures + 1] = socketErrors .. " socket errors" end
  if total.answered["upload name taken"] == 0 or total.answered["upload bad difficulty"] == 0 then
    failures[#failures + 1] = "no refused upload was answered"
  end
  print(string.format("requests/s: %.1f, p50 %.1f ms, p99 %.1f ms, max %.1f ms",
                      summary.requests / seconds, latency:percentile(50) / 1000,
                      latency:percentile(99) / 1000, latency.max / 1000))
  print(string.format("uploads stored: %d", total.answered["upload stored"]))
  if #failures == 0 then
    print("mixed: ok")
  else
    print("mixed: FAIL " .. table.concat(failures, "; "))
  end
end
