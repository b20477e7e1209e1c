# shellcheck shell=bash
# Sourced: the Debian archive this machine is configured to use, so that nothing the
# project writes names a host of its own.
#   debian_mirror [suite]   the first URI of an enabled "deb" entry for the suite
#                           (default: this release's codename); status 1 when there is none

debian_codename() { (. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}"); }

debian_mirror() {
  local suite=${1:-$(debian_codename)} f uri
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    uri=$(awk -v want="$suite" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) == want) { print $i; exit }
      }' "$f")
    [ -n "$uri" ] && { printf '%s\n' "$uri"; return 0; }
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    uri=$(awk -v want="$suite" '
      function flush() {
        if (!done && enabled != "no" && (" " types " ") ~ / deb / && (" " suites " ") ~ (" " want " ") && uri != "") {
          print uri; done = 1
        }
        types = suites = uri = enabled = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]*#/ { next }
      { key = tolower($1) }
      key == "types:" { $1 = ""; types = $0 }
      key == "uris:" { uri = $2 }
      key == "suites:" { $1 = ""; suites = $0 }
      key == "enabled:" { enabled = tolower($2) }
      END { flush() }' "$f")
    [ -n "$uri" ] && { printf '%s\n' "$uri"; return 0; }
  done
  return 1
}
