-- wrk script: address searches of the demo account for random known postcodes.
-- Environment: KESTRO_POSTCODES (file, one postcode a line), KESTRO_QUERY_PREFIX (the request up to
-- the Postcode value).
local postcodes = {}
local prefix = os.getenv("KESTRO_QUERY_PREFIX")

init = function(args)
  for line in io.lines(os.getenv("KESTRO_POSTCODES")) do
    postcodes[#postcodes + 1] = (line:gsub(" ", "%%20"))
  end
  math.randomseed(os.time() + #tostring({}))
end

request = function()
  return wrk.format("GET", prefix .. postcodes[math.random(#postcodes)] .. "&ap=0")
end
