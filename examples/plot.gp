# How plot.emf is made: run `gnuplot plot.gp` in this folder.
set terminal emf font "Arial,12" size 800,560
set output "plot.emf"
set title "Emission line with fitted Lorentzian" font "Arial Bold,15"
set xlabel "Wavelength (nm)"
set ylabel "Intensity (counts)"
set grid linecolor rgb "#c8c8c8" dashtype 1 linewidth 0.5
set key top left reverse Left
set xrange [580:600]
set yrange [0:1100]
set samples 200

model(x) = 90 + 820 / (1 + ((x - 590.4) / 1.6)**2)
scatter(x) = 1.5 * sqrt(model(x)) * sin(x * x)

plot model(x) with filledcurves y1=90 fillcolor rgb "#dbe8f6" notitle, \
     90 with lines dashtype 2 linecolor rgb "#606060" title "Background", \
     model(x) with lines linewidth 2.5 linecolor rgb "#1f5fa8" title "Fit", \
     [t=580.5:599.5:0.5] '+' using (t):(model(t) + scatter(t)):(1.5 * sqrt(model(t))) \
         with yerrorbars pointtype 7 pointsize 0.8 linecolor rgb "#c8402f" title "Measured"
