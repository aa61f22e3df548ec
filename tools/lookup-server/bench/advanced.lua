-- wrk script: advanced searches of the demo account, each the criteria of one line of a file.
-- Environment: KESTRO_QUERIES (file, one encoded criteria text a line, such as
-- "street=High%20Close&town=Welford"), KESTRO_QUERY_PREFIX (the request up to the criteria).
local queries = {}
local prefix = os.getenv("KESTRO_QUERY_PREFIX")

init = function(args)
  for line in io.lines(os.getenv("KESTRO_QUERIES")) do
    queries[#queries + 1] = line
  end
  math.randomseed(os.time() + #tostring({}))
end

request = function()
  return wrk.format("GET", prefix .. queries[math.random(#queries)])
end
