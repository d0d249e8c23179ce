% A hot-spot fatigue check: two hot spots at the toes of welds on the top surface of
% a plate of 6 x 6 four-node shells (elements 5001 to 5036, 1 m each, 20 mm thick).
% The results interface file plate.BXN is in the work folder, the current folder; it
% holds the natural coordinates of the stress-point levels (RDIELCOR), which the
% extrapolation of the stresses to points between the stress points needs.
FILE OPEN BXN-DIRECT-ACCESS './' 'plate'
FILE TRANSFER 1 MODEL LOADS 'None'
% The wave environment of the main job.
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25
ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.375
ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.125
ASSIGN WAVE-DIRECTION-PROBABILITY 270 0.25
ASSIGN WAVE-STATISTICS 0 ZRV-NA
ASSIGN WAVE-STATISTICS 90 ZRV-NA
ASSIGN WAVE-STATISTICS 180 ZRV-NA
ASSIGN WAVE-STATISTICS 270 ZRV-NA
% The stresses of the file are scaled by 0.05; every other constant keeps its default.
DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.05
% Each hot spot by four points: the hot spot, the read-out points at t/2 and 3t/2
% from it (10 mm and 30 mm for t = 20 mm; global coordinates with their element) and
% an auxiliary point above the plate, which moves the three points to the top surface.
% HS1 lies at the weld along x = 4 m between elements 5034 and 5035, HS2 at the weld
% along x = 2 m between elements 5020 and 5021; the read-out points lie in the
% element beyond the weld.
CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'HS1' 'weld toe at x = 4, y = 5.5' COORDINATES 4.0 5.5 0 5034 COORDINATES 4.01 5.5 0 5035 COORDINATES 4.03 5.5 0 5035 ENTER COORDINATES 4.0 5.5 1 CURRENT-SUPERELEMENT
CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'HS2' 'weld toe at x = 2, y = 3.5' COORDINATES 2.0 3.5 0 5020 COORDINATES 2.01 3.5 0 5021 COORDINATES 2.03 3.5 0 5021 ENTER COORDINATES 2.0 3.5 1 CURRENT-SUPERELEMENT
% A weld normal line along x (from node 1001 to node 1002), normal to the welds,
% with a stress sector of 45 degrees, on HS1: its fatigue stress is the largest
% principal stress while that points within 45 degrees of the line.
CREATE WELD-NORMAL-LINE INCLUDE 'WN1' 'normal to the welds' NODES 1001 1002 45
ASSIGN WELD-NORMAL-LINE ON WN1 HOTSPOT ( HS1 )
% The S-N curve, the K-factors (the product of the five factors, 1.3, on every
% stress component) and the thickness correction of the curve (reference and cut-off
% thickness 16 mm, exponent 0.25, in the model's units, metres).
ASSIGN SN-CURVE ALL ZRVC-I
ASSIGN K-FACTORS ALL 1 1.3 1 1 1
ASSIGN THICKNESS-CORRECTION ZRVC-I ARBITRARY 0.016 0.016 0.25
SET PRINT FILE 60 24 './' 'hotspots' LANDSCAPE
RUN FATIGUE-CHECK HOT 'Two hot spots at welds' HOTSPOT-FATIGUE-CHECK YES ALL
PRINT FATIGUE-CHECK-RESULTS HOT HOTSPOT WORST-USAGE-FACTOR HOTSPOTS-AND-INTERPOLATION-POINTS FULL ABOVE 0 : : :
PRINT RUN
FILE EXIT
