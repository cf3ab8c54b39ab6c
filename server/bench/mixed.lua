-- wrk script: the load of many players at once, 90% board reads and 10% submissions, each
-- request as a random seeded player (tokens from the file named by $TOKENS) on a random variant.
local tokens = {}

function init(args)
  for line in io.lines(os.getenv("TOKENS")) do tokens[#tokens + 1] = line end
  math.randomseed(tonumber(tostring({}):match("0x(%x+)") or "1", 16))
end

function request()
  local headers = { ["Authorization"] = "Bearer " .. tokens[math.random(#tokens)] }
  local variant = math.random(8, 11)
  if math.random(10) == 1 then
    headers["Content-Type"] = "application/json"
    local body = '{"score":' .. math.random(0, 200000) .. '}'
    return wrk.format("POST", "/v1/boards/" .. variant .. "/scores", headers, body)
  end
  return wrk.format("GET", "/v1/boards/" .. variant, headers)
end
