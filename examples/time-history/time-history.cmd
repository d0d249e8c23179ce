% A time-history fatigue check of two 4-node shells on the time-domain results
% interface file history.BXN (in the work folder, the current folder): two
% time-history load cases, a sine about a mean from 0 degrees and a seeded random
% sequence from 90 degrees.
FILE OPEN BXN-DIRECT-ACCESS './' 'history'
FILE TRANSFER 1 MODEL LOADS 'None'
% The stresses of the file are in N/m^2: scaled by 1e-6 they are in MPa, the unit of
% the S-N curve (every other constant keeps its default, ":").
DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 1e-6
% One S-N curve of slope 3 and log a = 12.164, its tail far below every range, on
% every element; K-factors of 1.
CREATE SN-CURVE STEEL USER 'one slope' 3 1 12.164 HORISONTAL-TAIL ALIGNED-WITH-SECOND
ASSIGN SN-CURVE ALL STEEL
ASSIGN K-FACTORS ALL 1 1 1 1 1
% The window: the first 96 s of every series, every step, each series on its own
% time steps (the second series has no step at 95.75 s and ends at 95.5 s); the
% damage of the window is scaled to the design life of 20 years.
DEFINE TIME-HISTORY-FATIGUE-TIME TARGET-FATIGUE-LIFE 0 95.75 1
% The time-damage dump and the sorted rainflow ranges of every point; the damage
% records of every element and load case on a formatted damage file.
DEFINE FATIGUE-RESULTS-DUMP 'HIST' NEW ON OFF SORTED
DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT './' 'damage' BXF-FORMATTED
SELECT ELEMENTS INCLUDE ALL
SET PRINT FILE 60 24 './' 'history' LANDSCAPE
RUN FATIGUE-CHECK TH 'Two shells, two time series' ELEMENT-FATIGUE-CHECK NO ALL
PRINT FATIGUE-CHECK-RESULTS TH ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :
FILE EXIT
