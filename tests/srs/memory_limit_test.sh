#!/bin/sh
# Runs a program in a child shell under a virtual-memory limit with a team of 16 threads.
#   memory_limit_test.sh LIMIT_KB STACKSIZE PROGRAM [ARGS...]
# STACKSIZE is given to the OpenMP runtime as OMP_STACKSIZE ("-" leaves the default).
# Before the fix, the runtime ended the process ("Thread creation failed") when it could not
# start a thread; the program must now exit 0.
limit=$1 stack=$2
shift 2
(
    ulimit -v "$limit" || exit 2
    if [ "$stack" != "-" ]; then
        OMP_STACKSIZE=$stack
        export OMP_STACKSIZE
    fi
    OMP_NUM_THREADS=16 exec "$@"
)
status=$?
echo "exit status $status"
exit $status
