#!/usr/bin/env bash
# The lookup server's benchmark: searches per second and latency of /AppQueryData.aspx for random known
# postcodes of a large database, and in the same run the throughput of a trivial fixed-reply page of the
# same server (/AppUpdateDailyTotals.aspx) and the advanced search for the street and town of random
# units (/xmlservice/SearchForAddressAdv.aspx), with the server's peak memory.
# Usage: run.sh SERVER_BINARY KESTRO_TOOL DATABASE [SIZE] [DURATION]
set -euo pipefail
SERVER="$1"; TOOL="$2"; DB="$3"; SIZE="${4:-large}"; DURATION="${5:-20s}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
WORK="$(dirname "$DB")"
PORT="${KESTRO_BENCH_PORT:-55199}"
# One wrk thread: on a two-core machine the load generator and the server then get a core each.
THREADS="${KESTRO_BENCH_THREADS:-1}"
# One connection per worker thread of the server (8 by default): the library serves each kept-alive
# connection on one worker.
CONNECTIONS="${KESTRO_BENCH_CONNECTIONS:-8}"

# A database of another layout (made by an older lookup-server) is refused by the server: made again.
if [ -f "$DB" ] && ! "$SERVER" --db "$DB" --list-postcodes 1 > /dev/null 2>&1; then
  echo "== $DB is not readable by this lookup-server (older layout?): generating it again"
  rm -f "$DB" "$DB-wal" "$DB-shm"
fi
if [ ! -f "$DB" ]; then
  echo "== generating the $SIZE database $DB (once)"
  time "$SERVER" --db "$DB" --size "$SIZE" --generate-only
fi
"$SERVER" --db "$DB" --list-postcodes 100000 > "$WORK/bench-postcodes.txt"
eval "$("$SERVER" --db "$DB" --demo-account | sed 's/^/DEMO_/')"
PS="$("$TOOL" scramble "$DEMO_Password")"
echo "== $(wc -l < "$WORK/bench-postcodes.txt") postcodes of $(sqlite3 "$DB" 'select count(*) from postcodes' 2>/dev/null || echo '?') in the database"

"$SERVER" --db "$DB" --port "$PORT" > "$WORK/bench-server.log" 2>&1 &
PID=$!
trap 'kill $PID 2>/dev/null || true; wait $PID 2>/dev/null || true' EXIT
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break; sleep 0.1; done
BASE="http://127.0.0.1:$PORT/kestrolookupadmin"

echo "== trivial page: wrk -t$THREADS -c$CONNECTIONS -d$DURATION --latency $BASE/AppUpdateDailyTotals.aspx?co=1&vr=3.01"
wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency "$BASE/AppUpdateDailyTotals.aspx?co=1&vr=3.01"

echo "== searches: wrk -t$THREADS -c$CONNECTIONS -d$DURATION --latency -s search.lua (random known postcodes)"
KESTRO_POSTCODES="$WORK/bench-postcodes.txt" \
KESTRO_QUERY_PREFIX="/kestrolookupadmin/AppQueryData.aspx?co=$DEMO_COID&ps=$PS&us=&pv=3.01&cu=UK&ho=&Postcode=" \
  wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s "$HERE/search.lua" "$BASE"

# Advanced searches as the lookup window sends them: the street and town of random postcode units.
sqlite3 "$DB" "SELECT street, town FROM postcodes ORDER BY random() LIMIT 10000" |
  sed -e 's/%/%25/g' -e 's/ /%20/g' -e 's/&/%26/g' -e "s/'/%27/g" -e 's/^\(.*\)|\(.*\)$/street=\1\&town=\2/' \
  > "$WORK/bench-advanced.txt"
echo "== advanced searches: wrk -t$THREADS -c$CONNECTIONS -d$DURATION --latency -s advanced.lua (street and town of random units)"
KESTRO_QUERIES="$WORK/bench-advanced.txt" \
KESTRO_QUERY_PREFIX="/kestrolookupadmin/xmlservice/SearchForAddressAdv.aspx?coid=$DEMO_COID&ps=$DEMO_Password&username=bench&" \
  wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s "$HERE/advanced.lua" "$BASE"

echo "== server memory: $(grep -E 'VmHWM|VmRSS' /proc/$PID/status | tr -s ' \t' ' ' | tr '\n' ' ')"
