% The main job's run with the long-term response of the stresses kept, printed to
% the long-term response file example-ltr.lis: the largest principal stress and the
% axial stress of each element at five probability levels of exceedance, for every
% wave direction and all directions together, with their Weibull fits.
FILE OPEN BXN-DIRECT-ACCESS './' 'example'
FILE TRANSFER 1 MODEL LOADS 'None'
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25
ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.375
ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.125
ASSIGN WAVE-DIRECTION-PROBABILITY 270 0.25
ASSIGN WAVE-STATISTICS 0 ZRV-NA
ASSIGN WAVE-STATISTICS 90 ZRV-NA
ASSIGN WAVE-STATISTICS 180 ZRV-NA
ASSIGN WAVE-STATISTICS 270 ZRV-NA
DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.028
SELECT ELEMENTS INCLUDE ALL
% The stresses exceeded with the probabilities 10^-2, 10^-4, 10^-6, 10^-7 and 10^-8
% (ten exceedance levels, a Weibull distribution fitted through them).
DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 7 8 ) WEIBULL-FIT
DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 Sxx ) SCF-NO LOCAL STATIC-NO
RUN FATIGUE-CHECK PLATE 'Plate of 6 x 6 shells' ELEMENT-FATIGUE-CHECK YES ALL
PRINT LONG-TERM-RESPONSE 'example-ltr' NEW ( PLATE ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) ( ONLY Sp1 Sxx ) ( ONLY 'Max Stress' 'Stress Amplitude' 'Weibull Shape' )
FILE EXIT
