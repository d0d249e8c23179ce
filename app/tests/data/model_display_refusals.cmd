% The display commands before a model and before a display, and picked points that
% cannot be taken. Before FILE TRANSFER every display command and VIEW are refused
% with their warning. After it, refresh and plot before any display are refused, as
% nothing has been displayed; the label and presentation choices before any display
% draw nothing and are done; a zoom before any display is refused, as a view needs a
% display; a pan whose point is a word and a zoom whose points are cut short by ".."
% are cancelled within their pick sequence (refused, the view unchanged, nothing
% journalled); the hidden surface is drawn, its faces sorted by depth.
DISPLAY SUPERELEMENT
VIEW FRAME
FILE OPEN BXN-DIRECT-ACCESS './' 'example'
FILE TRANSFER 1 MODEL LOADS 'None'
SET PLOT OFF './' 'NOTHING' BREXO-NEUTRAL A4
DISPLAY REFRESH
PLOT
DISPLAY LABEL ON ON ON
DISPLAY PRESENTATION HIDDEN-SURFACE 2.0
VIEW ZOOM IN 0.25 0.30 0.70 0.75
DISPLAY SUPERELEMENT
VIEW PAN 0.40 WIDE 0.55 0.35
VIEW ZOOM OUT 0.25 0.30 ..
FILE EXIT
