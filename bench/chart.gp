# The chart of a scripts/bench.sh run: each case's judged ratio to its floor
# as a share of its target (1 = at the target; past the dotted line a case
# misses), the ratio of time with the middle half of the pairs, and the ratio
# of instructions. Called with
# -e "data='...'; output='...'; heading='...'; tolerance=0.1".
set datafile separator "\t"
set terminal pngcairo size 1100,860 font "sans,10" noenhanced
set output output
set title heading
set yrange [*:*] reverse
set offsets 0, 0, 0.6, 0.6
set xrange [0:*]
set xlabel "ratio to the floor / target"
set grid xtics
set key top center outside horizontal
set style fill solid 0.7 noborder
set arrow from 1, graph 0 to 1, graph 1 nohead lw 2 dt 2 lc rgb "#444444"
set arrow from 1 + tolerance, graph 0 to 1 + tolerance, graph 1 nohead lw 1 dt 3 lc rgb "#c8443c"
set lmargin 52
judged(time, instructions, byInstructions) = byInstructions == 1 ? instructions : time
plot data using (judged($2, $5, $7)/2):1:(0):(judged($2, $5, $7)):($1-0.35):($1+0.35):($6 == 2 ? 0x4c9a6a : $6 == 1 ? 0xd9a03a : 0xc8443c):ytic(($7 == 1 ? "[instr] " : "[time] ").strcol(8)) \
       with boxxyerror fc rgb variable title "judged ratio: met, within the tolerance, missed", \
     data using 2:1:3:4 with xerrorbars pt 7 ps 0.6 lc rgb "#1f4e79" title "time (median, q1-q3 of the pairs)", \
     data using 5:1 with points pt 2 ps 1.2 lc rgb "#000000" title "instructions"
