#!/usr/bin/env bash
# The lookup server's benchmark: searches per second and latency of /AppQueryData.aspx for random known
# postcodes of a large database, and in the same run the throughput of a trivial fixed-reply page of the
# same server (/AppUpdateDailyTotals.aspx) and the advanced search for the street and town of random
# units (/xmlservice/SearchForAddressAdv.aspx), with the server's peak memory. Then the same server
# with --address-data, its postcode searches read from the local address-data file made from the
# database (built once beside it, in DATABASE without .db plus "-data/"), against the fixed page again;
# last, each search rate as a share of the fixed page's rate of its run.
# With CERTS (a folder of server.pem and server.key) the first server speaks HTTPS too, on the next
# port: its searches and fixed page are measured over HTTPS with kept-alive connections beside the
# plain ones, and the fixed page with a new connection for every request over both, for the cost of a
# TLS handshake.
# Usage: run.sh SERVER_BINARY KESTRO_TOOL DATABASE [SIZE] [DURATION] [CERTS]
set -euo pipefail
SERVER="$1"; TOOL="$2"; DB="$3"; SIZE="${4:-large}"; DURATION="${5:-20s}"; CERTS="${6:-}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
WORK="$(dirname "$DB")"
PORT="${KESTRO_BENCH_PORT:-55199}"
TLS_PORT=$((PORT + 1))
# One wrk thread: on a two-core machine the load generator and the server then get a core each.
THREADS="${KESTRO_BENCH_THREADS:-1}"
# One connection per worker thread of the server (8 by default): the library serves each kept-alive
# connection on one worker.
CONNECTIONS="${KESTRO_BENCH_CONNECTIONS:-8}"

DATA="${DB%.db}-data"
# A database of another layout (made by an older lookup-server) is refused by the server: made again.
if [ -f "$DB" ] && ! "$SERVER" --db "$DB" --list-postcodes 1 > /dev/null 2>&1; then
  echo "== $DB is not readable by this lookup-server (older layout?): generating it again"
  rm -f "$DB" "$DB-wal" "$DB-shm"
fi
if [ ! -f "$DB" ]; then
  echo "== generating the $SIZE database $DB (once)"
  rm -rf "$DATA"
  time "$SERVER" --db "$DB" --size "$SIZE" --generate-only
fi
# The address-data file of the database's addresses, made once through the CSV export (the CSV is
# not kept: it is the largest of the three).
build_address_data() {
  rm -rf "$DATA" && mkdir -p "$DATA"
  echo "== building the address-data file $DATA/PAF_FULL.dat from $DB (once)"
  time { "$SERVER" --db "$DB" --export-csv "$DATA/addresses.csv" && "$TOOL" build-data "$DATA/addresses.csv" --out "$DATA"; }
  rm -f "$DATA/addresses.csv"
}
# A file this kestro-tool does not read (of an older format) is made again.
{ [ -f "$DATA/PAF_FULL.dat" ] && "$TOOL" verify-data "$DATA" > /dev/null 2>&1; } || build_address_data
"$SERVER" --db "$DB" --list-postcodes 100000 > "$WORK/bench-postcodes.txt"
eval "$("$SERVER" --db "$DB" --demo-account | sed 's/^/DEMO_/')"
PS="$("$TOOL" scramble "$DEMO_Password")"
echo "== $(wc -l < "$WORK/bench-postcodes.txt") postcodes of $(sqlite3 "$DB" 'select count(*) from postcodes' 2>/dev/null || echo '?') in the database"

PID=""
trap 'if [ -n "$PID" ]; then kill $PID 2>/dev/null || true; wait $PID 2>/dev/null || true; fi' EXIT
# Starts the server on the database with the options given; false when it ends before it listens.
start_server() {
  "$SERVER" --db "$DB" --port "$PORT" "$@" > "$WORK/bench-server.log" 2>&1 &
  PID=$!
  for _ in $(seq 600); do
    (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && return 0
    kill -0 "$PID" 2>/dev/null || { wait "$PID" 2>/dev/null || true; PID=""; return 1; }
    sleep 0.1
  done
  return 1
}
stop_server() {
  echo "== server memory: $(grep -E 'VmHWM|VmRSS' /proc/$PID/status | tr -s ' \t' ' ' | tr '\n' ' ')"
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
  PID=""
}
BASE="http://127.0.0.1:$PORT/kestrolookupadmin"
SECURE_BASE="https://127.0.0.1:$TLS_PORT/kestrolookupadmin"
TLS_OPTIONS=()
[ -n "$CERTS" ] && TLS_OPTIONS=(--tls-port "$TLS_PORT" --tls-cert "$CERTS/server.pem" --tls-key "$CERTS/server.key")

# Requests per second of one wrk run (its output goes on to the terminal).
RATE=""
measure() {
  local out
  out="$(wrk "$@")"
  printf '%s\n' "$out"
  RATE="$(sed -n 's/^Requests\/sec: *//p' <<<"$out")"
}
# The fixed page at base address $1 (default: plain HTTP); more wrk options after it.
fixed_page() {
  local base="${1:-$BASE}"
  shift $(( $# < 1 ? $# : 1 ))
  echo "== trivial page: wrk -t$THREADS -c$CONNECTIONS -d$DURATION --latency $* $base/AppUpdateDailyTotals.aspx?co=1&vr=3.01"
  measure -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency "$@" "$base/AppUpdateDailyTotals.aspx?co=1&vr=3.01"
}
# Searches ($1: what they are) at base address $2 (default: plain HTTP).
searches() {
  local base="${2:-$BASE}"
  echo "== searches ($1): wrk -t$THREADS -c$CONNECTIONS -d$DURATION --latency -s search.lua $base (random known postcodes)"
  KESTRO_POSTCODES="$WORK/bench-postcodes.txt" \
  KESTRO_QUERY_PREFIX="/kestrolookupadmin/AppQueryData.aspx?co=$DEMO_COID&ps=$PS&us=&pv=3.01&cu=UK&ho=&Postcode=" \
    measure -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s "$HERE/search.lua" "$base"
}
share() { awk -v s="$1" -v f="$2" 'BEGIN { if (f > 0) printf "%.0f", 100 * s / f; else print "?" }'; }

start_server ${TLS_OPTIONS[@]+"${TLS_OPTIONS[@]}"} ||
  { echo "lookup-server did not start; see $WORK/bench-server.log" >&2; exit 1; }
fixed_page
FIXED_DB="$RATE"
searches "from the database"
SEARCH_DB="$RATE"
if [ -n "$CERTS" ]; then
  # The same over HTTPS (kept-alive connections: one handshake each), each followed by plain HTTP
  # again, so that both meet caches warmed alike (the first plain runs also checked the password);
  # then a new connection for each request over both: the difference is the handshake's cost.
  searches "from the database, over HTTPS" "$SECURE_BASE"
  SEARCH_TLS="$RATE"
  searches "from the database, plain HTTP again"
  SEARCH_PLAIN="$RATE"
  fixed_page "$SECURE_BASE"
  FIXED_TLS="$RATE"
  fixed_page "$BASE"
  FIXED_PLAIN="$RATE"
  fixed_page "$BASE" -H "Connection: close"
  NEW_PLAIN="$RATE"
  fixed_page "$SECURE_BASE" -H "Connection: close"
  NEW_TLS="$RATE"
fi

# Advanced searches as the lookup window sends them: the street and town of random postcode units.
sqlite3 "$DB" "SELECT street, town FROM postcodes ORDER BY random() LIMIT 10000" |
  sed -e 's/%/%25/g' -e 's/ /%20/g' -e 's/&/%26/g' -e "s/'/%27/g" -e 's/^\(.*\)|\(.*\)$/street=\1\&town=\2/' \
  > "$WORK/bench-advanced.txt"
echo "== advanced searches: wrk -t$THREADS -c$CONNECTIONS -d$DURATION --latency -s advanced.lua (street and town of random units)"
KESTRO_QUERIES="$WORK/bench-advanced.txt" \
KESTRO_QUERY_PREFIX="/kestrolookupadmin/xmlservice/SearchForAddressAdv.aspx?coid=$DEMO_COID&ps=$DEMO_Password&username=bench&" \
  wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s "$HERE/advanced.lua" "$BASE"
stop_server

# A data file the server refuses (made from an earlier database of that name) is made again.
if ! start_server --address-data "$DATA"; then
  tail -n 1 "$WORK/bench-server.log"
  build_address_data
  start_server --address-data "$DATA" || { echo "lookup-server did not start; see $WORK/bench-server.log" >&2; exit 1; }
fi
fixed_page
FIXED_FILE="$RATE"
searches "from the address-data file"
SEARCH_FILE="$RATE"
stop_server

echo "== searches per second as a share of the trivial page's in the same run:"
echo "   from the database:          $SEARCH_DB of $FIXED_DB ($(share "$SEARCH_DB" "$FIXED_DB") %)"
echo "   from the address-data file: $SEARCH_FILE of $FIXED_FILE ($(share "$SEARCH_FILE" "$FIXED_FILE") %)"
if [ -n "$CERTS" ]; then
  echo "== HTTPS as a share of plain HTTP in the same run (kept-alive connections):"
  echo "   searches:     $SEARCH_TLS of $SEARCH_PLAIN ($(share "$SEARCH_TLS" "$SEARCH_PLAIN") %)"
  echo "   trivial page: $FIXED_TLS of $FIXED_PLAIN ($(share "$FIXED_TLS" "$FIXED_PLAIN") %)"
  echo "== a new connection for every request (trivial page):"
  echo "   plain HTTP $NEW_PLAIN/s, HTTPS $NEW_TLS/s ($(share "$NEW_TLS" "$NEW_PLAIN") %); the handshake adds" \
    "$(awk -v t="$NEW_TLS" -v p="$NEW_PLAIN" 'BEGIN { if (t > 0 && p > 0) printf "%.0f", 1e6 / t - 1e6 / p; else print "?" }') µs" \
    "of the machine's time per connection"
fi
