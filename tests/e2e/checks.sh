# Sourced by the end-to-end tests: numbered checks and the closing count.
#   check WHAT COMMAND...    runs COMMAND; counts it passed, or says FAILED: WHAT
#   equals GOT EXPECTED      true when both are the same, else says what came
#   finish_checks            prints the count; fails when any check failed
passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}
equals() { [ "$1" = "$2" ] || { echo "    got '$1', expected '$2'"; return 1; }; }
finish_checks() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
